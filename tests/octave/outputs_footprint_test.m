% A call's memory is its outputs: inputs are read where the caller holds them,
% never copied, and each output is made once, at its final size. Octave copies a MEX file's outputs
% on return, so a MEX file may take twice its outputs; a native module may not.
% The growth of the session's peak resident memory over one call is compared
% with the outputs' size; a copied input or output would add tens of megabytes.
% The calls chosen need no work array of their own (gradone on point data:
% histogram data would add its bin centres). Linux only (the peak is reset
% through /proc/self/clear_refs).
1;

function grown = peak_growth(f, nout)
  fid = fopen('/proc/self/clear_refs', 'w');
  fputs(fid, '5');
  fclose(fid);
  before = peak_kilobytes();
  outputs = cell(1, nout);
  [outputs{:}] = f();
  grown = (peak_kilobytes() - before) * 1024;
end

function kb = peak_kilobytes()
  status = fileread('/proc/self/status');
  kb = str2double(regexp(status, 'VmHWM:\s*(\d+)', 'tokens', 'once'){1});
end

[~, ~, kind] = fileparts(which('gradone'));
preloaded = getenv('LD_PRELOAD');
measurable = exist('/proc/self/clear_refs', 'file') && ...
             isempty(strfind(preloaded, 'libasan')) && isempty(strfind(preloaded, 'vgpreload'));
if !measurable
  printf('Skipped: no peak resident memory to reset here, or a sanitizer''s or valgrind''s allocator\n');
  exit(77);
end
copies = 1 + strcmp(kind, '.mex');
n = 1e6;
m = 8;
x = cumsum(ones(n + 1, 1)) - 1;
Y = 1 + rem(x(1:n) * (1:m), 7);
E = ones(n, m);
y = Y(:, 1);
e = E(:, 1);
w = x(1:2:end);
p = x(1:n);
t = 100 + x;
% A grid per spectrum whose first column ends half way, and its mirror image:
% the outputs are sized for the longest before they are made, whichever comes
% first. Measured first, after a small call only: memory that an earlier large
% call freed would hide a growing output.
W = repmat(w, 1, m);
half = ceil(numel(w) / 2);
first_short = W;
first_short(half:end, 1) = NaN;
last_short = W;
last_short(half:end, m) = NaN;
[~, ~] = gridcopy(x(1:11), Y(1:10, :), E(1:10, :), W(1:5, :));
bytes = 8 * n * m;
for mirror = {{'first', first_short}, {'last', last_short}}
  grown = peak_growth(@() gridcopy(x, Y, E, mirror{1}{2}), 2);
  tally(grown <= copies * bytes * 1.02 + 6 * 2^20, ...
        sprintf('gridcopy, the %s grid shortest (%s): peak grew by %.1f MB for %.1f MB', ...
                mirror{1}{1}, kind, grown / 2^20, bytes / 2^20));
end
calls = {
  'gradone, one spectrum', @() gradone(p, y, e), 2, 2 * n
  'gradone, a matrix', @() gradone(p, Y, E), 2, 2 * n * m
  'gridcopy, a matrix', @() gridcopy(x, Y, E, w), 2, n * m
  'axisconv, a matrix', @() axisconv(t, Y, E, 't', 1, 3, 10, 2, 1, 20, 'w'), 3, ...
      (n + 1) + 2 * n * m
};
for k = 1:rows(calls)
  [label, f, nout] = calls{k, 1:3};
  outputs = cell(1, nout);
  [outputs{:}] = f();          % the module loaded, its threads started once
  clear outputs
  bytes = 8 * calls{k, 4};
  grown = peak_growth(f, nout);
  tally(grown <= copies * bytes * 1.02 + 6 * 2^20, ...
        sprintf('%s (%s): peak grew by %.1f MB for %.1f MB of outputs', label, kind, ...
                grown / 2^20, bytes / 2^20));
end
finish_tests();
