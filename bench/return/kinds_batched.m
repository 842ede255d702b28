% Matrices of spectra (one call per instrument): the native module against the
% MEX file of the same build, with the threads the machine has and with one
% (TOFSPEC_NUM_THREADS=1), interleaved run by run in one process. The MEX copy
% runs as <module>_mex (its entry point does not depend on the name); the
% native module keeps its name. Prints the minimum and the median of the runs.
%
%   octave-cli --path build/oct --path bench bench/return/kinds_batched.m <build/mex>
%
% TOFSPEC_BENCH_SIZES: "bins x spectra" pairs (2000x10000 200x100000 by
% default); TOFSPEC_KINDS_RUNS: runs of each (5).
1;

function t = timed(f, nout, args)
  out = cell(1, nout);
  tic;
  [out{:}] = f(args{:});
  t = toc;
end

mex_dir = argv(){end};
modules = {'gridcopy', 'gridlay', 'binmerge', 'areasum', 'gradone', 'gradtwo', 'axisconv', ...
           'deglitch'};
work = renamed_modules(modules, mex_dir, '_mex');
runs = str2double(getenv('TOFSPEC_KINDS_RUNS'));
if isnan(runs)
  runs = 5;
end
sizes = getenv('TOFSPEC_BENCH_SIZES');
if isempty(sizes)
  sizes = '2000x10000 200x100000';
end
sizes = cellfun(@(s) sscanf(s, '%dx%d')', strsplit(strtrim(sizes), ' '), 'UniformOutput', false);
printf('Matrices of spectra, Octave %s, %d cores: native module and MEX file, %d runs each\n', ...
       version(), nproc(), runs);
printf('load average at start: %s\n', strtrim(fileread('/proc/loadavg')));
printf('| module | bins x spectra | threads | native min | native median | MEX min | MEX median | MEX/native (medians) |\n');
printf('| --- | --- | --- | ---: | ---: | ---: | ---: | ---: |\n');
for z = 1:numel(sizes)
  n = sizes{z}(1);
  m = sizes{z}(2);
  cases = spectra_cases(n, m);
  for c = 1:rows(cases)
    [name, ~, nout, args] = cases{c, 1:4};
    native = str2func(name);
    mexfile = str2func([name '_mex']);
    for threads = {'', '1'}
      setenv('TOFSPEC_NUM_THREADS', threads{1});
      tn = zeros(1, runs);
      tm = zeros(1, runs);
      for r = 1:runs
        if mod(r, 2)
          tn(r) = timed(native, nout, args);
          tm(r) = timed(mexfile, nout, args);
        else
          tm(r) = timed(mexfile, nout, args);
          tn(r) = timed(native, nout, args);
        end
      end
      printf('| %s | %dx%d | %s | %.3f s | %.3f s | %.3f s | %.3f s | %.2f |\n', name, n, m, ...
             {'all', '1'}{1 + !isempty(threads{1})}, min(tn), median(tn), min(tm), ...
             median(tm), median(tm) / median(tn));
    end
  end
end
setenv('TOFSPEC_NUM_THREADS', '');
printf('load average at end: %s\n', strtrim(fileread('/proc/loadavg')));
rmpath(work);
confirm_recursive_rmdir(false);
rmdir(work, 's');
