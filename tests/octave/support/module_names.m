function names = module_names()
  % MODULE_NAMES  The names of the MEX files on the path, outside Octave's own
  % tree, sorted: the modules under test, wherever they were built or installed.
  names = {};
  for folder = strsplit(path(), pathsep())
    if strncmp(folder{1}, OCTAVE_HOME(), numel(OCTAVE_HOME()))
      continue;
    end
    found = dir(fullfile(folder{1}, '*.mex'));
    names = [names, regexprep({found.name}, '\.mex$', '')];
  end
  names = unique(names);
end
