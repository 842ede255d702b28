% Whole instruments in one call (make bench): each function on a matrix of
% spectra against a loop over its columns (outputs preallocated), parcellfun
% over blocks of columns, one thread (TOFSPEC_NUM_THREADS=1), and the floor
% that bounds it: a module of the same kind (native or MEX) that reads the
% same inputs and creates, writes and returns the same outputs with the same
% threads (tofspec_spectra_floor: bench/spectra_floor_oct.cpp beside the native
% modules, bench/spectra_floor_mex.cpp beside the MEX files).
% Interleaved, best of a few runs each; the loop's results must equal the
% matrix call's.
%
%   octave-cli --path build/oct --path build/bench/oct --path bench bench/spectra_compare.m
%   (or build/mex and build/bench/mex for the MEX files)
%
% TOFSPEC_BENCH_SIZES: "bins x spectra" pairs, e.g. "2000x10000 200x100000".

sizes = getenv('TOFSPEC_BENCH_SIZES');
if isempty(sizes)
  sizes = '2000x10000 200x100000';
end
sizes = cellfun(@(s) sscanf(s, '%dx%d')', strsplit(strtrim(sizes), ' '), 'UniformOutput', false);
runs = 3;
cores = nproc();
have_parallel = !strcmp(getenv('TOFSPEC_BENCH_PARALLEL'), '0');
try
  if have_parallel
    pkg load parallel
  end
  parcellfun(cores, @(d) d, num2cell(1:cores), 'VerboseLevel', 0);
catch
  have_parallel = false;
end

function t = best_of(runs, f)
  t = inf;
  for r = 1:runs
    tic;
    f();
    t = min(t, toc);
  end
end

% All nout outputs of f, as a caller keeps them.
function out = outputs_of(f, nout, args)
  out = cell(1, nout);
  [out{:}] = f(args{:});
end

function out = parallel_columns(f, nout, args, per, m, cores)
  edges = round(linspace(0, m, 4 * cores + 1));
  blocks = arrayfun(@(b) edges(b) + 1:edges(b + 1), 1:4 * cores, 'UniformOutput', false);
  parts = cell(1, numel(blocks));
  for b = 1:numel(blocks)
    a = args;
    for k = find(per)
      if columns(args{k}) > 1
        a{k} = args{k}(:, blocks{b});
      elseif numel(args{k}) > 1 && per(k) == 2
        a{k} = args{k}(blocks{b});
      end
    end
    parts{b} = a;
  end
  res = parcellfun(cores, @(a) spectra_columns(f, nout, a, per, 1:numel(a{find(per, 1)}(1, :))), ...
                   parts, 'UniformOutput', false, 'VerboseLevel', 0);
  out = cell(1, nout);
  for s = 1:nout
    out{s} = cell2mat(cellfun(@(r) r{s}, res, 'UniformOutput', false));
  end
end

function s = areasum_of_chain(t, Y, E, x2, tt, g)
  [y1, e1] = deglitch(t(1:end - 1), Y, E, [0; 0; 0; 2], [0; 0; 0; 3]);
  [w, y2, e2] = axisconv(t, y1, e1, 't', 1, 3, 10, x2, tt, 20, 'w');
  [wg, y3, e3] = gridlay(w, y2, e2, g);
  [s, ~] = areasum(wg, y3, e3, -40, 15);
end

function s = chain_loop(t, Y, E, x2, tt, g)
  m = columns(Y);
  s = zeros(1, m);
  for j = 1:m
    [y1, e1] = deglitch(t(1:end - 1), Y(:, j), E(:, j), [0; 0; 0; 2], [0; 0; 0; 3]);
    [w, y2, e2] = axisconv(t, y1, e1, 't', 1, 3, 10, x2(j), tt(j), 20, 'w');
    [wg, y3, e3] = gridlay(w, y2, e2, g);
    [s(j), ~] = areasum(wg, y3, e3, -40, 15);
  end
end

kind = module_kind('gridcopy');
if !strcmp(module_kind('tofspec_spectra_floor'), kind)
  error('spectra_compare: the floor on the path is not of the modules'' kind (%s)', kind);
end
printf('Matrices of spectra, %s modules against the %s floor, Octave %s, %d CPUs, %s\n', kind, ...
       kind, version(), cores, datestr(now, 'yyyy-mm-dd'));
printf('load average at start: %s\n', strtrim(fileread('/proc/loadavg')));
printf('%-10s %12s %9s %9s %9s %9s %9s %9s %7s %7s\n', 'function', 'bins x spectra', ...
       'floor s', 'matrix s', '1 thread', 'loop s', 'parcell s', 'x floor', 'x loop', 'x parc');
for z = 1:numel(sizes)
  n = sizes{z}(1);
  m = sizes{z}(2);
  cases = spectra_cases(n, m);
  % The chain below starts from axisconv's inputs.
  [t, Y, E, x2, tt] = cases{strcmp(cases(:, 1), 'axisconv'), 4}{[1:3, 8, 9]};
  for c = 1:rows(cases)
    [name, f, nout, args, per, shapes] = cases{c, :};
    numeric = args(~cellfun(@ischar, args));
    out = cell(1, nout);
    floor_out = cell(1, nout);
    setenv('TOFSPEC_NUM_THREADS', '');
    tm = best_of(runs, @() outputs_of(f, nout, args));
    tf = best_of(runs, @() outputs_of(@tofspec_spectra_floor, nout, [{shapes}, numeric]));
    setenv('TOFSPEC_NUM_THREADS', '1');
    t1 = best_of(1, @() outputs_of(f, nout, args));
    setenv('TOFSPEC_NUM_THREADS', '');
    tl = best_of(1, @() spectra_columns(f, nout, args, per, 1:m));
    tp = NaN;
    if have_parallel
      tp = best_of(1, @() parallel_columns(f, nout, args, per, m, cores));
    end
    [out{:}] = f(args{:});
    looped = spectra_columns(f, nout, args, per, 1:m);
    for s = 1:nout
      if columns(out{s}) == 1 && columns(looped{s}) > 1
        looped{s} = looped{s}(:, 1);     % a grid shared by all spectra
      end
      if rows(out{s}) == 1
        looped{s} = looped{s}(:)';       % areasum's rows
      end
    end
    if !isequaln(out, looped)
      error('spectra_compare: %s on a matrix differs from its columns', name);
    end
    printf('%-10s %6dx%-7d %9.3f %9.3f %9.3f %9.3f %9.3f %9.2f %7.1f %7.1f\n', name, n, m, ...
           tf, tm, t1, tl, tp, tm / tf, tl / tm, tp / tm);
  end

  % The chain: deglitch, axisconv (each detector its own x2 and angle), gridlay
  % onto one grid, areasum: four matrix calls against a loop of four calls.
  g = [-60; 0.5; 19];
  chain = @() areasum_of_chain(t, Y, E, x2, tt, g);
  tm = best_of(runs, chain);
  tl = best_of(1, @() chain_loop(t, Y, E, x2, tt, g));
  printf('%-10s %6dx%-7d %9s %9.3f %9s %9.3f %9s %9s %7.1f\n', 'chain', n, m, '', tm, '', ...
         tl, '', '', tl / tm);
  if !isequaln(chain(), chain_loop(t, Y, E, x2, tt, g))
    error('spectra_compare: the chain on a matrix differs from its columns');
  end
end

% The parallel package keeps the function of the last parcellfun call in its
% scheduler, a static object destroyed as the session exits; a handle to a MEX or
% .oct function held there then (f, inside parallel_columns' function) ends the
% session with a segmentation fault (status 139; an abort for a .oct) once the
% table is complete. The workers having run the modules is harmless. A last call
% with a plain function leaves no such handle behind.
if have_parallel
  parcellfun(cores, @(d) d, num2cell(1:cores), 'VerboseLevel', 0);
end
