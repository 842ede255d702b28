function names = module_names()
  % MODULE_NAMES  The names of the modules on the path (MEX files or native .oct
  % files), outside Octave's own tree, sorted: the modules under test, wherever
  % they were built or installed.
  names = {};
  for folder = strsplit(path(), pathsep())
    if strncmp(folder{1}, OCTAVE_HOME(), numel(OCTAVE_HOME()))
      continue;
    end
    for kind = {'*.mex', '*.oct'}
      found = dir(fullfile(folder{1}, kind{1}));
      names = [names, regexprep({found.name}, '\.(mex|oct)$', '')];
    end
  end
  names = unique(names);
end
