% Returning outputs through the MEX interface against Octave's own interface:
% tofspec_return_mex and tofspec_return_oct create two outputs of the same
% size and write every element, with and without first reading two inputs of
% that size, their outputs created unset or zero-filled. Octave's own
% "o1 = zeros(m, n); o2 = zeros(m, n)" stands beside them as the interpreter's
% cost for the same memory. One process, the contenders interleaved run by
% run (their order turned each run), the median and the fastest of the runs.
%
%   octave-cli --path <dir with both probes> bench/return/return_compare.m
%
% Environment: TOFSPEC_RETURN_RUNS  runs per contender (11 by default);
%              TOFSPEC_RETURN_TSV   file to append every run's time to
%                                   (for return_rounds.sh, which pools several
%                                   processes and Octave versions).
1;

function code = timed(call, calls)
  % Parsed before the clock starts; the outputs of the previous run are freed
  % before it, so that each run pays for its own outputs only.
  code = sprintf(['clear o1 o2; t0_ = tic; for k_ = 1:%d, %s; end; ' ...
                  'elapsed_ = toc(t0_);'], calls, call);
end

function seconds = run_code(code, a1, a2)
  eval(code);
  seconds = elapsed_;
end

function s = show(seconds)
  if seconds < 1e-3
    s = sprintf('%.2f us', 1e6 * seconds);
  else
    s = sprintf('%.2f ms', 1e3 * seconds);
  end
end

function load = loadavg()
  load = strtrim(fileread('/proc/loadavg'));
end

runs = str2double(getenv('TOFSPEC_RETURN_RUNS'));
if isnan(runs)
  runs = 11;
end
% See bench/compare.m: freeing one array of nearly 32 MB first raises glibc's
% mmap threshold, so that arrays up to that size come from memory the process
% holds, as in a working session. Larger arrays always arrive as fresh pages.
warm = ones(4e6 - 1024, 1);
clear warm

sizes = {[100, 1], 10000; [1e6, 1], 1; [2000, 10000], 1};
printf('Returning two outputs: MEX against Octave''s own interface, Octave %s\n', version());
printf('%d runs each, interleaved; load average at start: %s\n\n', runs, loadavg());
header = sprintf('%-12s %-5s %-7s %12s %12s %12s %12s %7s %7s', 'size', 'read', 'create', ...
                 'mex median', 'oct median', 'mex min', 'oct min', 'mex/oct', 'per elt');
printf('%s\n%s\n', header, repmat('-', 1, numel(header)));
zeros_lines = {};
for s = 1:rows(sizes)
  m = sizes{s, 1}(1);
  n = sizes{s, 1}(2);
  calls = sizes{s, 2};
  a1 = rand(m, n);
  a2 = rand(m, n);
  names = {};
  codes = {};
  for read = [0, 1]
    for zeroed = [0, 1]
      for kind = {'mex', 'oct'}
        names{end+1} = sprintf("%s\t%s\t%s", {'no', 'yes'}{read + 1}, ...
                              {'unset', 'zeroed'}{zeroed + 1}, kind{1});
        codes{end+1} = timed(sprintf('[o1, o2] = tofspec_return_%s(%d, %d, %d, %d, a1, a2)', ...
                                     kind{1}, m, n, read, zeroed), calls);
      end
    end
  end
  names{end+1} = "-\t-\tzeros";
  codes{end+1} = timed(sprintf('o1 = zeros(%d, %d); o2 = zeros(%d, %d)', m, n, m, n), calls);
  % Both probes must give the same outputs.
  [x1, x2] = tofspec_return_mex(m, n, 1, 0, a1, a2);
  [y1, y2] = tofspec_return_oct(m, n, 1, 0, a1, a2);
  if !isequal(x1, y1) || !isequal(x2, y2)
    error('the probes differ at %dx%d', m, n);
  end
  clear x1 x2 y1 y2
  times = zeros(runs, numel(codes));
  for r = 1:runs
    order = circshift(1:numel(codes), [0, r - 1]);
    if mod(r, 2) == 0
      order = fliplr(order);
    end
    for c = order
      times(r, c) = run_code(codes{c}, a1, a2) / calls;
    end
  end
  tsv = getenv('TOFSPEC_RETURN_TSV');
  if !isempty(tsv)
    fid = fopen(tsv, 'a');
    for c = 1:numel(codes)
      fprintf(fid, '%s\t%dx%d\t%s\t%s\n', version(), m, n, names{c}, ...
              strjoin(arrayfun(@(t) sprintf('%.9g', t), times(:, c)', 'UniformOutput', false), "\t"));
    end
    fclose(fid);
  end
  med = median(times, 1);
  low = min(times, [], 1);
  label = sprintf('%dx%d', m, n);
  k = 0;
  for read = [0, 1]
    for zeroed = [0, 1]
      k = k + 2;
      create = {'unset', 'zeroed'}{zeroed + 1};
      printf('%-12s %-5s %-7s %12s %12s %12s %12s %7.2f %7s\n', label, {'no', 'yes'}{read + 1}, ...
             create, show(med(k - 1)), show(med(k)), show(low(k - 1)), show(low(k)), ...
             med(k - 1) / med(k), sprintf('%.2f', 1e9 * (med(k - 1) - med(k)) / (2 * m * n)));
    end
  end
  zeros_lines{end+1} = sprintf('%-12s Octave zeros(m, n) twice: median %s, min %s', label, ...
                               show(med(end)), show(low(end)));
  clear a1 a2 o1 o2
end
printf('\n%s\n', strjoin(zeros_lines, "\n"));
printf('per elt: (mex - oct) median in ns per output element\n');
printf('load average at end: %s\n', loadavg());
