% A whole instrument in four calls: 10,000 simulated detectors of a
% direct-geometry spectrometer, 2,000 time bins each, one detector per column,
% each with its own flight path and scattering angle, counts drawn at random.
% Glitches removed (deglitch's significance test, which leaves every other point
% as it was), converted to energy transfer (axisconv, one x2 and one 2theta per
% detector), laid onto one common grid (gridlay) and integrated over the
% elastic line (areasum), each a single call on the whole matrix, on all cores.
% Then the same in blocks of 1,000 detectors, which gives the same bits. With
% the MEX files the blocks are faster where the outputs are large (Octave copies
% a MEX file's every output on return, and fresh memory costs a page fault per 4
% KiB); the native modules return theirs as they are, and the whole matrix is
% at least as fast.
%
%   octave-cli --path build/oct examples/whole_instrument.m    (native modules)
%   octave-cli --path build/mex examples/whole_instrument.m    (MEX files)
%
% TOFSPEC_SPECTRA sets another number of detectors, TOFSPEC_NUM_THREADS caps
% the threads.

count = str2double(getenv('TOFSPEC_SPECTRA'));
if isnan(count)
  count = 10000;
end
bins = 2000;
efix = 20; x1 = 10;                           % incident energy (meV), source to sample (m)
rand('state', 1); randp('state', 1);
t = 5500 + 3 * (0:bins)';                     % time-of-flight boundaries (us)
x2 = 2.5 + 0.5 * rand(1, count);              % sample-detector distances (m)
twotheta = linspace(0.05, 2.5, count)';       % scattering angles (radians)
% An elastic line at the time each detector sees it and a flat background, drawn
% as Poisson counts in bins of 3 us; one detector in 10 carries a glitch of 200 to
% 2,000 counts in one bin.
centres = (t(1:end - 1) + t(2:end)) / 2;
arrival = (x1 + x2) * sqrt(5227037.095243507 / efix);
counts = randp(3 * (0.3 + 40 * exp(-0.5 * ((centres - arrival) / 8) .^ 2)));
glitched = ceil(count / 10);
glitches = sub2ind(size(counts), randi([2, bins - 1], 1, glitched), randperm(count, glitched));
counts(glitches) = counts(glitches) + randi([200, 2000], 1, glitched);
Y = counts / 3;                               % counts per us
E = sqrt(counts) / 3;
printf('%d detectors of %d bins (%.0f MB of counts)\n', count, bins, 8 * numel(Y) / 2^20);

grid = [-15; 0.05; 15];                       % energy transfer, meV
tic;
% The significance test: a point that stands out from both neighbours by at least
% 6 error bars is a glitch.
[y1, e1] = deglitch(t, Y, E, [0; 0; 0; 1], [0; 0; 0; 6]);
[w, y2, e2] = axisconv(t, y1, e1, 't', 1, 0, x1, x2, twotheta, efix, 'w');
[wg, yg, eg] = gridlay(w, y2, e2, grid);
[elastic, d_elastic] = areasum(wg, yg, eg, -1, 1);
whole = toc;
printf('four calls on the whole matrix: %.2f s\n', whole);
printf('  w: %d-by-%d (a grid per detector), wg: %d-by-%d (one grid for all)\n', ...
       rows(w), columns(w), rows(wg), columns(wg));
replaced = find(y1 ~= Y | e1 ~= E);
if !isequal(sort(replaced(:)), sort(glitches(:)))
  error('whole_instrument: deglitch replaced %d points, not just the %d glitches', ...
        numel(replaced), glitched);
end
printf('  deglitch replaced the %d glitches and no other point\n', glitched);

tic;
block = 1000;
by_blocks = zeros(1, count);
by_blocks_err = zeros(1, count);
for first = 1:block:count
  j = first:min(first + block - 1, count);
  [b1, c1] = deglitch(t, Y(:, j), E(:, j), [0; 0; 0; 1], [0; 0; 0; 6]);
  [bw, b2, c2] = axisconv(t, b1, c1, 't', 1, 0, x1, x2(j), twotheta(j), efix, 'w');
  [bg, b3, c3] = gridlay(bw, b2, c2, grid);
  [by_blocks(j), by_blocks_err(j)] = areasum(bg, b3, c3, -1, 1);
end
blocks = toc;
printf('the same in blocks of %d detectors: %.2f s\n', block, blocks);
if !isequal([elastic; d_elastic], [by_blocks; by_blocks_err])
  error('whole_instrument: the blocks give other bits than the whole matrix');
end
printf('elastic intensity: %.1f to %.1f counts over the detectors, the same bits either way\n', ...
       min(elastic), max(elastic));
