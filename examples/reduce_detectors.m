function [S, dS, intact] = reduce_detectors(detectors, count)
  % A block of detectors (of count in all) as examples/many_spectra.m reduces
  % them: each detector's time-of-flight spectrum is read (here: made), cleaned
  % of glitches, converted to energy transfer in direct geometry and rebinned onto
  % one grid; column k of S (errors dS) belongs to detectors(k). intact(k) is
  % true when deglitch replaced the glitch put into detector k and no other point.
  bins = 2000;
  x1 = 10;                                    % metres to the sample
  x2 = 2;                                     % metres to the detectors
  efix = 20;                                  % incident energy, meV
  t = 5300 + (0:bins)' * (5000 / bins);       % bin boundaries, microseconds
  grid = [-40; 0.2; 18];                      % energy transfer, meV
  [Y, E, glitch] = spectra(t, detectors, x1 + x2, efix);
  angles = 0.1 + 2.4 * (detectors - 1) / max(count - 1, 1);
  intact = false(1, numel(detectors));
  for k = numel(detectors):-1:1
    % The significance test: a point 6 error bars above or below both neighbours.
    [y, e] = deglitch(t, Y(:, k), E(:, k), [0; 0; 0; 1], [0; 0; 0; 6]);
    intact(k) = isequal(find(y ~= Y(:, k) | e ~= E(:, k)), glitch(k));
    [w, y, e] = axisconv(t, y, e, 't', 1, 0, x1, x2, angles(k), efix, 'w');
    [~, S(:, k), dS(:, k)] = gridlay(w, y, e, grid);
  end
end

function [Y, E, glitch] = spectra(t, detectors, path, efix)
  % Counts per microsecond, drawn as Poisson counts in bins of 2.5 us: an elastic
  % line (neutrons that kept their energy over the whole path) on a flat
  % background, and in each detector a glitch of 200 to 2,000 counts in one bin
  % (row glitch(k)); the same block of detectors always gets the same counts.
  width = t(2) - t(1);
  centres = (t(1:end-1) + t(2:end)) / 2;
  elastic = path * sqrt(5227037.095243507 / efix);
  rate = 50 * exp(-0.5 * ((centres - elastic) / 15) .^ 2) + 2;
  rand('state', detectors(1)); randp('state', detectors(1));
  counts = randp(width * repmat(rate, 1, numel(detectors)));
  glitch = randi([2, numel(centres) - 1], 1, numel(detectors));
  at = sub2ind(size(counts), glitch, 1:numel(detectors));
  counts(at) = counts(at) + randi([200, 2000], 1, numel(detectors));
  Y = counts / width;
  E = sqrt(counts) / width;
end
