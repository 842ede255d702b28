% Matrix calls of two builds of the modules in one Octave process (make
% bench-compare, PARTS=matrices): the earlier revision's MEX files as
% base_<module>, the working tree's as <module>, interleaved run by run in turns
% that rotate. The cases are those of bench/spectra_cases.m (x shared), and each
% module with a grid of its own per spectrum (x given per spectrum, gridcopy's
% xout too), where every spectrum's outputs are sized before they are made. Per
% case: the medians, new/old of the medians and of the minima ("!" beyond
% 1.10), and whether both gave the same bits. Threads as the machine gives them.
% Environment:
%   TOFSPEC_MATRIX_SIZES  bins x spectra, e.g. "2000x10000,200x100000" (2000x10000)
%   TOFSPEC_COMPARE_RUNS  runs of each contender (9)
%   TOFSPEC_BENCH_ONLY    modules to run, separated by commas (all)
%   TOFSPEC_COMPARE_BASE  the old revision's name, for the heading
1;

function s = marked(r)
  s = sprintf('%.2f', r);
  if r > 1.10
    s = [s ' !'];
  end
end

function s = bits_text(same)
  if same
    s = 'same';
  else
    s = 'DIFF';
  end
end

function out = call_as(name, nout, args)
  out = cell(1, nout);
  [out{:}] = feval(name, args{:});
end

sizes = getenv('TOFSPEC_MATRIX_SIZES');
if isempty(sizes)
  sizes = '2000x10000';
end
runs = str2double(getenv('TOFSPEC_COMPARE_RUNS'));
if isnan(runs)
  runs = 9;
end
only = strsplit(getenv('TOFSPEC_BENCH_ONLY'), ',');
only = only(~cellfun(@isempty, only));
printf('Matrix calls, old %s against new, %d runs each, interleaved:\n', ...
       getenv('TOFSPEC_COMPARE_BASE'), runs);
printf('%-24s %14s %10s %10s %8s %8s %5s\n', 'case', 'size', 'old', 'new', ...
       'new/old', 'min', 'bits');
for size_text = strsplit(sizes, ',')
  nm = sscanf(size_text{1}, '%dx%d');
  n = nm(1);
  m = nm(2);
  cases = spectra_cases(n, m);
  % Each spectrum its own grid: x (and xout) per spectrum, every column whole.
  X = repmat(cases{1, 4}{1}, 1, m);
  own = {};
  for c = 1:rows(cases)
    [name, ~, nout, args] = cases{c, 1:4};
    if any(strcmp(name, {'areasum', 'gradone', 'gradtwo', 'deglitch', 'axisconv'}))
      continue;
    end
    args{1} = X;
    if strcmp(name, 'gridcopy')
      args{4} = X(1:2:end, :);
    end
    own(end + 1, :) = {[name ', own x'], name, nout, args};
  end
  all_cases = [cases(:, [1 1 3 4]); own];
  for c = 1:rows(all_cases)
    [label, name, nout, args] = all_cases{c, :};
    if !isempty(only) && !any(strcmp(name, only))
      continue;
    end
    contenders = {['base_' name], name};
    got = cell(1, 2);
    for k = 1:2
      got{k} = call_as(contenders{k}, nout, args);  % loaded, threads started
    end
    seconds = zeros(runs, 2);
    for r = 1:runs
      for k = circshift(1:2, [0, mod(r, 2)])
        start = tic();
        out = call_as(contenders{k}, nout, args);
        seconds(r, k) = toc(start);
        clear out
      end
    end
    med = median(seconds);
    low = min(seconds);
    printf('%-24s %14s %8.1f ms %8.1f ms %8s %8s %5s\n', label, ...
           sprintf('%d x %d', n, m), 1e3 * med(1), 1e3 * med(2), marked(med(2) / med(1)), ...
           marked(low(2) / low(1)), bits_text(isequaln(got{1}, got{2})));
  end
end
