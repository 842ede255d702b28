function kind = module_kind(name)
  % MODULE_KIND  Which kind of module the benchmarks find on the path under
  % name: 'native' (an .oct file on Octave's own interface, build/oct) or 'MEX'
  % ('' where there is none). The tables say which kind they measure, and each
  % kind is measured against a floor of its own kind.
  [~, ~, ext] = fileparts(which(name));
  switch ext
    case '.oct'
      kind = 'native';
    case {'.mex', '.mexa64', '.mexw64'}
      kind = 'MEX';
    otherwise
      kind = '';
  end
end
