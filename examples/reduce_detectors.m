function [S, dS] = reduce_detectors(detectors, count)
  % A block of detectors (of count in all) as examples/many_spectra.m reduces
  % them: each detector's time-of-flight spectrum is read (here: made), cleaned
  % of spikes, converted to energy transfer in direct geometry and rebinned onto
  % one grid; column k of S (errors dS) belongs to detectors(k).
  bins = 2000;
  x1 = 10;                                    % metres to the sample
  x2 = 2;                                     % metres to the detectors
  efix = 20;                                  % incident energy, meV
  t = 5300 + (0:bins)' * (5000 / bins);       % bin boundaries, microseconds
  grid = [-40; 0.2; 18];                      % energy transfer, meV
  [Y, E] = spectra(t, detectors, x1 + x2, efix);
  angles = 0.1 + 2.4 * (detectors - 1) / max(count - 1, 1);
  for k = numel(detectors):-1:1
    [y, e] = deglitch(t, Y(:, k), E(:, k), [0; 0; 1; 1], [0; 0; 2; 3]);
    [w, y, e] = axisconv(t, y, e, 't', 1, 0, x1, x2, angles(k), efix, 'w');
    [~, S(:, k), dS(:, k)] = gridlay(w, y, e, grid);
  end
end

function [Y, E] = spectra(t, detectors, path, efix)
  % Counts per microsecond: an elastic line (neutrons that kept their energy
  % over the whole path), a flat background, 5% noise and 1% spikes; the same
  % block of detectors always gets the same noise.
  centres = (t(1:end-1) + t(2:end)) / 2;
  elastic = path * sqrt(5227037.095243507 / efix);
  line = 50 * exp(-0.5 * ((centres - elastic) / 15) .^ 2) + 2;
  rand('state', detectors(1));
  Y = line .* (1 + 0.05 * (rand(numel(centres), numel(detectors)) - 0.5));
  spikes = rand(size(Y)) < 0.01;
  Y(spikes) = 6 * Y(spikes);
  E = sqrt(Y / 10);
end
