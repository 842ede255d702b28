% Whole calls from Octave: each module against the host's own cost of a call
% (the floor of the same kind: bench/floor_oct.cpp for the native modules of
% build/oct, bench/floor_mex.cpp for the MEX files) and against the fastest vectorised
% Octave code for the same computation (bench/peers/<module>_peer.m), whose
% results are checked against the module's on the same data first. One
% process, the contenders interleaved run by run, the median of the runs.
% A second floor column has the floor also read every input once: what
% any routine that reads its inputs pays, the floor the kernel's own time is
% measured above.
%
%   octave-cli --path build/oct --path build/bench/oct --path bench --path bench/peers bench/compare.m
%   (or build/mex and build/bench/mex for the MEX files)
%
% The cases and their data are in bench/bench_cases.m.
%
% n = 100: one run is a loop of 10,000 calls (the per-call cost);
% n = 1e6: one run is one call (throughput). Environment:
%   TOFSPEC_NUMPY_TIMES  file of numpy times from bench/numpy_compare.py (optional)
%   TOFSPEC_BENCH_QUICK  1 for a short run (fewer, shorter runs; for trying it out)
%   TOFSPEC_BENCH_ONLY   modules to run, separated by commas (all by default)
1;

function [verdict, ok] = check(module_out, peer_out)
  ok = true;
  worst = 0;
  for k = 1:numel(module_out)
    a = module_out{k};
    b = peer_out{k};
    if !isequal(size(a), size(b))
      verdict = sprintf('output %d: %dx%d vs %dx%d', k, rows(a), columns(a), rows(b), columns(b));
      ok = false;
      return;
    end
    if !isequaln(a, b)
      scale = max(abs(a(:)));
      if scale == 0 || !isfinite(scale)
        scale = 1;
      end
      worst = max(worst, max(abs(a(:) - b(:))) / scale);
    end
  end
  if worst == 0
    verdict = 'same bits';
  elseif worst <= 1e-10
    verdict = sprintf('rel %.0e', worst);
  else
    verdict = sprintf('DIFFERS rel %.1e', worst);
    ok = false;
  end
end

function times = numpy_times()
  times = struct('key', {}, 'n', {}, 'seconds', {});
  file = getenv('TOFSPEC_NUMPY_TIMES');
  if isempty(file) || !exist(file, 'file')
    return;
  end
  fid = fopen(file, 'r');
  while true
    line = fgetl(fid);
    if !ischar(line)
      break;
    end
    parts = strsplit(strtrim(line), "\t");
    if numel(parts) == 3 && !any(parts{1} == '#')
      times(end+1) = struct('key', parts{1}, 'n', str2double(parts{2}), ...
                            'seconds', str2double(parts{3}));
    end
  end
  fclose(fid);
end

function s = numpy_for(times, key, n)
  s = NaN;
  for t = times
    if strcmp(t.key, key) && t.n == n
      s = t.seconds;
    end
  end
end

function s = show(seconds, n)
  if isnan(seconds)
    s = '-';
  elseif n <= 1000
    s = sprintf('%.2f us', 1e6 * seconds);
  else
    s = sprintf('%.2f ms', 1e3 * seconds);
  end
end

function s = ratio(a, b)
  if isnan(a) || isnan(b)
    s = '-';
  else
    s = sprintf('%.2f', a / b);
  end
end

% glibc gives arrays of a few MB fresh pages from the system until the process
% has freed a larger array; the first touch of each 4 KiB page then costs
% microseconds on a virtual machine and swamps every contender alike. Freeing
% one array of nearly 32 MB first puts the process where any working session
% is: arrays up to that size come from memory it already holds.
warm = ones(4e6 - 1024, 1);
clear warm
quick = strcmp(getenv('TOFSPEC_BENCH_QUICK'), '1');
sizes = [100, 1e6];
if quick
  calls = [1000, 1];
  runs = [3, 3];
else
  calls = [10000, 1];
  runs = [7, 15];
end
numpy = numpy_times();
kind = module_kind('gridcopy');
have_floor = exist('tofspec_floor') == 3;
if have_floor && !strcmp(module_kind('tofspec_floor'), kind)
  error('compare: the floor on the path is not of the modules'' kind (%s)', kind);
end

printf('Whole calls from Octave %s, %s modules: module, %s floor (the host''s own cost of the call), vectorised Octave peer\n', ...
       version(), kind, kind);
printf('machine: %s, %d cores; date: %s\n', cpu_model(), nproc(), datestr(now, 'yyyy-mm-ddTHH:MM:SS'));
printf('median of %d runs at n = 100 (each a loop of %d calls, time per call) and %d runs at n = 1e6 (one call each)\n', ...
       runs(1), calls(1), runs(2));
if isempty(numpy)
  printf('numpy: not installed (Debian python3-numpy), column skipped\n');
end
if !have_floor
  printf('floor not built (build targets tofspec_floor_oct, tofspec_floor_mex): floor column skipped\n');
end
printf('\n');
header = sprintf('%-9s %-15s %7s %11s %11s %11s %11s %11s %7s %7s %7s %7s  %s', 'module', 'case', ...
                 'n', 'module', 'floor', 'floor+read', 'peer', 'numpy', 'm/floor', 'm/f+r', ...
                 'm/peer', 'm/numpy', 'peer check');
printf('%s\n%s\n', header, repmat('-', 1, numel(header)));

summary = {};
only = strsplit(getenv('TOFSPEC_BENCH_ONLY'), ',');
for c = bench_cases()'
  c = c{1};
  if !isempty(only{1}) && !any(strcmp(c.module, only))
    continue;
  end
  if exist(c.module) != 3
    printf('%-9s %-15s module not built yet: skipped\n', c.module, c.label);
    continue;
  end
  peer = [c.module '_peer'];
  for s = 1:numel(sizes)
    n = sizes(s);
    args = c.make(n);
    module_out = cell(1, c.nout);
    peer_out = cell(1, c.nout);
    [module_out{:}] = feval(c.module, args{:});
    [peer_out{:}] = feval(peer, args{:});
    [verdict, same] = check(module_out, peer_out);
    floor_rows = cellfun(@rows, module_out);
    floor_reads = [];
    if !isempty(c.reads)
      floor_reads = c.reads(args);
    end
    % Rows of t: module, floor, peer, floor+read.
    contenders = {timed_loop(c.module, numel(args), c.nout, calls(s), '')};
    slot = 1;
    if have_floor
      contenders{end+1} = timed_loop('tofspec_floor', numel(args), c.nout, calls(s), 'rows_,reads_');
      slot(end+1) = 2;
      if isempty(c.reads)
        contenders{end+1} = timed_loop('tofspec_floor', numel(args), c.nout, calls(s), 'rows_,all_');
        slot(end+1) = 4;
      end
    end
    if same
      contenders{end+1} = timed_loop(peer, numel(args), c.nout, calls(s), '');
      slot(end+1) = 3;
    end
    t = NaN(4, runs(s));
    for r = 1:runs(s)
      for k = 1:numel(contenders)
        t(slot(k), r) = run_loop(contenders{k}, args, floor_rows, floor_reads) / calls(s);
      end
    end
    m = median(t, 2);
    np = numpy_for(numpy, c.key, n);
    printf('%-9s %-15s %7s %11s %11s %11s %11s %11s %7s %7s %7s %7s  %s\n', c.module, c.label, ...
           sprintf('%g', n), show(m(1), n), show(m(2), n), show(m(4), n), show(m(3), n), ...
           show(np, n), ratio(m(1), m(2)), ratio(m(1), m(4)), ratio(m(1), m(3)), ...
           ratio(m(1), np), verdict);
    summary(end+1, :) = {c.module, c.label, n, m(1), m(2), m(3), np};
  end
end

printf('(floor+read: the floor also reading every input once, the memory floor of a routine that must;\n');
printf(' areasum''s floor already reads the data between its limits once)\n');
printf('\nTargets: module <= 1.10 x floor at n = 100, <= 1.5 x floor at n = 1e6; faster than peer and numpy\n');
missed = 0;
for k = 1:rows(summary)
  [module, label, n, tm, tf, tp, tn] = summary{k, :};
  limit = 1.10;
  if n > 1000
    limit = 1.5;
  end
  problems = {};
  if !isnan(tf) && tm > limit * tf
    problems{end+1} = sprintf('%.2f x floor', tm / tf);
  end
  if !isnan(tp) && tm >= tp
    problems{end+1} = 'not faster than peer';
  end
  if !isnan(tn) && tm >= tn
    problems{end+1} = 'not faster than numpy';
  end
  if !isempty(problems)
    missed = missed + 1;
    printf('  %s (%s, n = %g): %s\n', module, label, n, strjoin(problems, ', '));
  end
end
if missed == 0
  printf('  all met\n');
end
