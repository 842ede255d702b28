% The machine's limit for matrix calls (make bench): every native module on a
% matrix of spectra against the streaming floor with the same threads, the
% native tofspec_spectra_floor (bench/spectra_floor_oct.cpp), which reads every
% byte of the call's inputs and writes every byte of fresh outputs of the call's
% shapes (areasum: its inputs read, two rows of m written). The cases are those
% of bench/spectra_cases.m; module and floor run interleaved, in turns that
% alternate. Per case: the medians, module/floor of the medians and of the
% minima, and the bytes moved (inputs read plus outputs written) per second;
% then both again on one thread (TOFSPEC_NUM_THREADS=1, fewer runs), and the
% module's one-thread time shared out over the threads of the call: where
% that exceeds the floor with all threads, the module's own work bounds it,
% not the memory.
%
%   octave-cli --path build/oct --path build/bench/oct --path bench bench/spectra_streaming.m
%
% Environment:
%   TOFSPEC_BENCH_SIZES   bins x spectra pairs ("2000x20000 200x100000")
%   TOFSPEC_STREAM_RUNS   runs of each (9; on one thread 3, 0 for none)
%   TOFSPEC_BENCH_ONLY    modules to run, separated by commas (all)
1;

function t = timed(f, nout, args)
  out = cell(1, nout);
  start = tic();
  [out{:}] = f(args{:});
  t = toc(start);
end

sizes = getenv('TOFSPEC_BENCH_SIZES');
if isempty(sizes)
  sizes = '2000x20000 200x100000';
end
sizes = cellfun(@(s) sscanf(s, '%dx%d')', strsplit(strtrim(sizes), ' '), 'UniformOutput', false);
runs = str2double(getenv('TOFSPEC_STREAM_RUNS'));
if isnan(runs)
  runs = 9;
end
only = strsplit(getenv('TOFSPEC_BENCH_ONLY'), ',');
only = only(~cellfun(@isempty, only));
kind = module_kind('gridcopy');
if !strcmp(module_kind('tofspec_spectra_floor'), kind)
  error('spectra_streaming: the floor on the path is not of the modules'' kind (%s)', kind);
end
getenv_threads = getenv('TOFSPEC_NUM_THREADS');
threads = getenv_threads;
if isempty(threads)
  threads = 'all';
end
printf('Streaming floor, %s modules, Octave %s, %s, %d CPUs (threads: %s), %s\n', kind, ...
       version(), cpu_model(), nproc(), threads, datestr(now, 'yyyy-mm-dd'));
printf('%d runs each, interleaved; load average at start: %s\n', runs, ...
       strtrim(fileread('/proc/loadavg')));
one_runs = min(runs, 3);
cpus = nproc();                       % the threads of every call here
if !isempty(getenv_threads)
  cpus = min(cpus, str2double(getenv_threads));
end
printf('| module | bins x spectra | MB read | MB written | floor | module | / floor (medians) | / floor (minima) | floor GB/s | module GB/s | 1 thread: floor | module | module / %d |\n', cpus);
printf('|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n');
for z = 1:numel(sizes)
  n = sizes{z}(1);
  m = sizes{z}(2);
  cases = spectra_cases(n, m);
  for c = 1:rows(cases)
    [name, f, nout, args, ~, shapes] = cases{c, :};
    if !isempty(only) && !any(strcmp(name, only))
      continue;
    end
    numeric = args(~cellfun(@ischar, args));
    read = 8 * sum(cellfun(@numel, numeric));
    written = 8 * sum(prod(shapes(:, 1:nout), 1));
    timed(f, nout, args);                       % loaded, pages of the heap warm
    timed(@tofspec_spectra_floor, nout, [{shapes}, numeric]);
    t = zeros(runs, 2);
    for r = 1:runs
      for k = circshift(1:2, [0, mod(r, 2)])
        if k == 1
          t(r, 1) = timed(@tofspec_spectra_floor, nout, [{shapes}, numeric]);
        else
          t(r, 2) = timed(f, nout, args);
        end
      end
    end
    med = median(t);
    low = min(t);
    one = NaN(1, 2);
    if one_runs > 0
      setenv('TOFSPEC_NUM_THREADS', '1');
      t1 = zeros(one_runs, 2);
      for r = 1:one_runs
        t1(r, :) = [timed(@tofspec_spectra_floor, nout, [{shapes}, numeric]), ...
                    timed(f, nout, args)];
      end
      setenv('TOFSPEC_NUM_THREADS', getenv_threads);
      one = median(t1, 1);
    end
    printf(['| %s | %d x %d | %.0f | %.0f | %.1f ms | %.1f ms | %.2f | %.2f | %.1f | %.1f |' ...
            ' %.0f ms | %.0f ms | %.1f ms |\n'], name, n, m, read / 1e6, written / 1e6, ...
           1e3 * med(1), 1e3 * med(2), med(2) / med(1), low(2) / low(1), ...
           (read + written) / med(1) / 1e9, (read + written) / med(2) / 1e9, 1e3 * one(1), ...
           1e3 * one(2), 1e3 * one(2) / cpus);
  end
end
printf('load average at end: %s\n', strtrim(fileread('/proc/loadavg')));
