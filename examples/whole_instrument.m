% A whole instrument in four calls: 10,000 simulated detectors of a
% direct-geometry spectrometer, 2,000 time bins each, one detector per column,
% each with its own flight path and scattering angle. Spikes removed
% (deglitch), converted to energy transfer (axisconv, one x2 and one 2theta per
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
rand('seed', 42);
t = 5500 + 3 * (0:bins)';                     % time-of-flight boundaries (us)
x2 = 2.5 + 0.5 * rand(1, count);              % sample-detector distances (m)
twotheta = linspace(0.05, 2.5, count)';       % scattering angles (radians)
% An elastic line at the time each detector sees it, a flat background, counts
% with Poisson-like errors, and a spike in one detector of 25.
speed = sqrt(2 * 20 * 1.602176634e-22 / 1.67492749804e-27);     % 20 meV, m/s
arrival = 1e6 * (10 + x2) / speed + 3;
centres = (t(1:end - 1) + t(2:end)) / 2;
Y = 2 + 400 * exp(-((centres - arrival) / 15) .^ 2);
Y(round(bins / 3), 1:25:end) = 5e4;
E = sqrt(Y);
printf('%d detectors of %d bins (%.0f MB of counts)\n', count, bins, 8 * numel(Y) / 2^20);

grid = [-15; 0.05; 15];                       % energy transfer, meV
tic;
[y1, e1] = deglitch(t(1:end - 1), Y, E, [0; 0; 0; 2], [0; 0; 0; 3]);
[w, y2, e2] = axisconv(t, y1, e1, 't', 1, 3, 10, x2, twotheta, 20, 'w');
[wg, yg, eg] = gridlay(w, y2, e2, grid);
[elastic, d_elastic] = areasum(wg, yg, eg, -1, 1);
whole = toc;
printf('four calls on the whole matrix: %.2f s\n', whole);
printf('  w: %d-by-%d (a grid per detector), wg: %d-by-%d (one grid for all)\n', ...
       rows(w), columns(w), rows(wg), columns(wg));

tic;
block = 1000;
by_blocks = zeros(1, count);
by_blocks_err = zeros(1, count);
for first = 1:block:count
  j = first:min(first + block - 1, count);
  [b1, c1] = deglitch(t(1:end - 1), Y(:, j), E(:, j), [0; 0; 0; 2], [0; 0; 0; 3]);
  [bw, b2, c2] = axisconv(t, b1, c1, 't', 1, 3, 10, x2(j), twotheta(j), 20, 'w');
  [bg, b3, c3] = gridlay(bw, b2, c2, grid);
  [by_blocks(j), by_blocks_err(j)] = areasum(bg, b3, c3, -1, 1);
end
blocks = toc;
printf('the same in blocks of %d detectors: %.2f s\n', block, blocks);
if !isequal([elastic; d_elastic], [by_blocks; by_blocks_err])
  error('whole_instrument: the blocks give other bits than the whole matrix');
end
printf('elastic intensity: %.1f to %.1f counts meV over the detectors, the same bits either way\n', ...
       min(elastic), max(elastic));
