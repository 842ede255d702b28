% Whole calls of every case of bench/bench_cases.m: the native module against
% the MEX file of the same build, and optionally against a MEX file of another
% build (an earlier commit's: what a change to the host layer costs), in one
% process, the contenders interleaved run by run (order turned each run), the
% median of the runs. A MEX file runs under another name as well (its entry
% point does not depend on the name), so the MEX copies are made here as
% <module>_mex and <module>_old; the native module keeps its name.
%
%   octave-cli --path build/oct --path bench bench/return/kinds_compare.m \
%     <build/mex> [<other build's mex folder>]
%
% n = 100: one run is a loop of 1,000 calls (time per call); n = 1e6 and
% 1e7: one call. Environment: TOFSPEC_KINDS_RUNS (runs, 15 by default),
% TOFSPEC_KINDS_SIZES (some of 100, 1e6, 1e7, separated by commas; all by
% default).
1;

function s = show(seconds)
  if seconds < 1e-3
    s = sprintf('%.2f us', 1e6 * seconds);
  else
    s = sprintf('%.3f ms', 1e3 * seconds);
  end
end

args_in = argv();
mex_dir = args_in{end};
old_dir = '';
if numel(args_in) >= 2 && exist(fullfile(args_in{end}, 'gridcopy.mex'), 'file') ...
      && exist(fullfile(args_in{end - 1}, 'gridcopy.mex'), 'file')
  mex_dir = args_in{end - 1};
  old_dir = args_in{end};
end
modules = unique(cellfun(@(c) c.module, bench_cases(), 'UniformOutput', false));
if isempty(old_dir)
  work = renamed_modules(modules, mex_dir, '_mex');
else
  work = renamed_modules(modules, mex_dir, '_mex', old_dir, '_old');
end
runs = str2double(getenv('TOFSPEC_KINDS_RUNS'));
if isnan(runs)
  runs = 15;
end
warm = ones(4e6 - 1024, 1);
clear warm
sizes = [100, 1e6, 1e7];
calls = [1000, 1, 1];
chosen = str2double(strsplit(getenv('TOFSPEC_KINDS_SIZES'), ','));
if !all(isnan(chosen))
  keep = ismember(sizes, chosen);
  sizes = sizes(keep);
  calls = calls(keep);
end
printf('Whole calls, Octave %s: native module, MEX file%s; median of %d runs\n', version(), ...
       {'', ', MEX file of the other build'}{1 + !isempty(old_dir)}, runs);
printf('load average at start: %s\n', strtrim(fileread('/proc/loadavg')));
printf('| module | case | n | native | MEX | MEX/native |%s\n', {'', ' other MEX | other/MEX |'}{1 + !isempty(old_dir)});
printf('| --- | --- | ---: | ---: | ---: | ---: |%s\n', {'', ' ---: | ---: |'}{1 + !isempty(old_dir)});
for c = bench_cases()'
  c = c{1};
  for s = 1:numel(sizes)
    args = c.make(sizes(s));
    names = {c.module, [c.module '_mex']};
    if !isempty(old_dir)
      names{end + 1} = [c.module '_old'];
    end
    % The kinds give the same outputs.
    outs = cell(numel(names), c.nout);
    for k = 1:numel(names)
      [outs{k, :}] = feval(names{k}, args{:});
    end
    for k = 2:numel(names)
      if !isequaln(outs(1, :), outs(k, :))
        error('%s and %s differ', names{1}, names{k});
      end
    end
    clear outs
    codes = cellfun(@(f) timed_loop(f, numel(args), c.nout, calls(s)), names, 'UniformOutput', false);
    t = zeros(runs, numel(codes));
    for r = 1:runs
      order = circshift(1:numel(codes), [0, r - 1]);
      if mod(r, 2) == 0
        order = fliplr(order);
      end
      for k = order
        t(r, k) = run_loop(codes{k}, args) / calls(s);
      end
    end
    m = median(t, 1);
    line = sprintf('| %s | %s | %g | %s | %s | %.2f |', c.module, c.label, sizes(s), show(m(1)), ...
                   show(m(2)), m(2) / m(1));
    if !isempty(old_dir)
      line = [line sprintf(' %s | %.3f |', show(m(3)), m(3) / m(2))];
    end
    printf('%s\n', line);
  end
end
printf('load average at end: %s\n', strtrim(fileread('/proc/loadavg')));
confirm_recursive_rmdir(false);
rmpath(work);
rmdir(work, 's');
