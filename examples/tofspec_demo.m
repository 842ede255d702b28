% TOFSPEC_DEMO  A short tour of tofspec on a synthetic spectrum: run with `make demo`.

% A time-of-flight histogram: 40 bins of 25 microseconds, a Gaussian peak on a flat
% background, errors from counting statistics.
edges = (1000:25:2000)';
centres = (edges(1:end-1) + edges(2:end)) / 2;
counts = 50 + 400 * exp(-((centres - 1500) / 60) .^ 2);
errors = sqrt(counts);

% The first and second derivatives of the peak, at the bin centres.
[slope, slope_err] = gradone(edges, counts, errors);
[curv, curv_err] = gradtwo(edges, counts, errors);

printf('Derivatives of a peak at 1500 us on a flat background of 50 counts/us\n\n');
printf('%9s %10s %18s %22s\n', 'tof (us)', 'signal', 'slope (per us)', 'curvature (per us^2)');
for k = 14:2:26
  printf('%9.1f %10.2f %9.3f +- %5.3f %11.4f +- %6.4f\n', centres(k), counts(k), ...
         slope(k), slope_err(k), curv(k), curv_err(k));
end
top = find(slope(1:end-1) > 0 & slope(2:end) < 0, 1);
printf('\nThe slope turns from rising to falling between %.1f and %.1f us,\n', ...
       centres(top), centres(top + 1));
printf('where the curvature is %.4f +- %.4f: the top of the peak.\n', curv(top + 1), ...
       curv_err(top + 1));
