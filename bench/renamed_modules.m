function work = renamed_modules(modules, varargin)
  % Copies each module's .mex file from each folder in varargin, given as folder,
  % suffix pairs, to a new temporary folder as <module><suffix>.mex, and puts that
  % folder on the path, so that several builds of one module can be called side by
  % side in one session (the folder's own gridcopy.mex shadows no other).
  work = tempname();
  mkdir(work);
  for p = 1:2:numel(varargin)
    [folder, suffix] = varargin{p:p + 1};
    for k = 1:numel(modules)
      copyfile(fullfile(folder, [modules{k} '.mex']), fullfile(work, [modules{k} suffix '.mex']));
    end
  end
  addpath(work);
end
