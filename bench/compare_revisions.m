% Whole calls of two builds of the modules in one Octave process (make
% bench-compare, tools/bench_compare.sh): an earlier revision's modules, copied
% under the names base_<module>, and the working tree's, with the floor MEX that
% reads every input once (bench/floor_mex.cpp; areasum's floor reads the data
% between its limits), interleaved run by run in turns that rotate, so that
% neither build always follows the other. The cases are those of bench/compare.m
% (bench/bench_cases.m). Per case and size: the medians, each build over the
% floor, and new/old as the ratio of the medians and of the minima, "!" marking
% a ratio beyond 1.10; "bits" says whether both builds gave the same outputs.
%
% n <= 1000: one run is a loop of 10,000 calls (the per-call cost); larger n:
% one run is as many calls as make 1e6 elements. Environment:
%   TOFSPEC_COMPARE_SIZES  sizes, separated by commas (100,1e5,1e6,1e7)
%   TOFSPEC_COMPARE_RUNS   runs of each contender (9)
%   TOFSPEC_BENCH_ONLY     modules to run, separated by commas (all)
%   TOFSPEC_COMPARE_BASE   the old revision's name, for the heading
1;

function s = show(seconds, n)
  if n <= 1000
    s = sprintf('%.2f us', 1e6 * seconds);
  else
    s = sprintf('%.3f ms', 1e3 * seconds);
  end
end

function s = marked(r)
  s = sprintf('%.2f', r);
  if r > 1.10
    s = [s ' !'];
  else
    s = [s '  '];
  end
end

function v = numbers(name, default)
  text = getenv(name);
  if isempty(text)
    v = default;
  else
    v = str2double(strsplit(text, ','));
  end
end

warm = ones(4e6 - 1024, 1);
clear warm
sizes = numbers('TOFSPEC_COMPARE_SIZES', [100, 1e5, 1e6, 1e7]);
runs = numbers('TOFSPEC_COMPARE_RUNS', 9);
only = strsplit(getenv('TOFSPEC_BENCH_ONLY'), ',');
base = getenv('TOFSPEC_COMPARE_BASE');

printf('Whole calls from Octave %s, old = %s, new = the working tree; median of %d runs\n', ...
       version(), base, runs);
printf('machine: %s, %d cores; date: %s\n', cpu_model(), nproc('all'), datestr(now, 'yyyy-mm-ddTHH:MM:SS'));
printf('f+r: the floor MEX reading every input once; ratios new/old of the medians and the minima\n\n');
header = sprintf('%-9s %-15s %7s %11s %11s %11s %6s %6s %8s %8s  %s', 'module', 'case', 'n', ...
                 'old', 'new', 'f+r', 'old/f', 'new/f', 'median', 'min', 'bits');
printf('%s\n%s\n', header, repmat('-', 1, numel(header)));
beyond = {};
for c = bench_cases()'
  c = c{1};
  if !isempty(only{1}) && !any(strcmp(c.module, only))
    continue;
  end
  old_name = ['base_' c.module];
  if exist(c.module) != 3 || exist(old_name) != 3
    printf('%-9s %-15s not built in both: skipped\n', c.module, c.label);
    continue;
  end
  for n = sizes
    args = c.make(n);
    old_out = cell(1, c.nout);
    new_out = cell(1, c.nout);
    [old_out{:}] = feval(old_name, args{:});
    [new_out{:}] = feval(c.module, args{:});
    bits = 'same';
    if !isequaln(old_out, new_out)
      bits = 'DIFFER';
    end
    floor_rows = cellfun(@rows, new_out);
    if isempty(c.reads)
      floor_reads = cellfun(@numel, args);
    else
      floor_reads = c.reads(args);
    end
    if n <= 1000
      calls = 10000;
    else
      calls = max(1, round(1e6 / n));
    end
    contenders = {timed_loop(old_name, numel(args), c.nout, calls, ''), ...
                  timed_loop(c.module, numel(args), c.nout, calls, ''), ...
                  timed_loop('tofspec_floor', numel(args), c.nout, calls, 'rows_,reads_')};
    t = zeros(3, runs);
    for r = 1:runs
      order = circshift(1:3, r - 1);
      for k = order
        t(k, r) = run_loop(contenders{k}, args, floor_rows, floor_reads) / calls;
      end
    end
    m = median(t, 2);
    median_ratio = m(2) / m(1);
    min_ratio = min(t(2, :)) / min(t(1, :));
    printf('%-9s %-15s %7s %11s %11s %11s %6.2f %6.2f %8s %8s  %s\n', c.module, c.label, ...
           sprintf('%g', n), show(m(1), n), show(m(2), n), show(m(3), n), m(1) / m(3), ...
           m(2) / m(3), marked(median_ratio), marked(min_ratio), bits);
    if median_ratio > 1.10 && min_ratio > 1.10
      beyond{end+1} = sprintf('%s (%s, n = %g)', c.module, c.label, n);
    end
  end
end
if isempty(beyond)
  printf('none beyond 1.10 in both median and minimum\n');
else
  printf('beyond 1.10 in both median and minimum: %s\n', strjoin(beyond, ', '));
end
