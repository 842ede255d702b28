% Which deglitch settings leave counting data intact: simulated detectors of a
% direct-geometry spectrometer (Poisson counts in 2,000 bins of 3 us, an elastic
% line 8 us wide on a flat background), one detector in 10 with a glitch of 200
% to 2,000 counts in one bin, at two levels of counts; for each setting, how many
% glitches it replaced and how many other points it changed, beside a glitch or
% elsewhere.
%
%   octave-cli --path build/oct examples/deglitch_settings.m
%
% TOFSPEC_SPECTRA sets another number of detectors (default 10,000).

count = str2double(getenv('TOFSPEC_SPECTRA'));
if isnan(count)
  count = 10000;
end
bins = 2000;
t = 5500 + 3 * (0:bins)';                                  % bin boundaries (us)
centres = (t(1:end-1) + t(2:end)) / 2;
settings = {
  'significance test, 3 error bars', [0; 0; 0; 1], [0; 0; 0; 3]
  'significance test, 5 error bars', [0; 0; 0; 1], [0; 0; 0; 5]
  'significance test, 6 error bars', [0; 0; 0; 1], [0; 0; 0; 6]
  'significance test, 8 error bars', [0; 0; 0; 1], [0; 0; 0; 8]
  'ratio test, factor 2', [0; 0; 1; 0], [0; 0; 2; 0]
  'both tests, factor 2 and 5 error bars', [0; 0; 1; 1], [0; 0; 2; 5]
  'options(4) = 2: the ratio test, factor 1', [0; 0; 0; 2], [0; 0; 0; 3]
};
for level = [1 30]
  rand('state', 7); randp('state', 7);
  x2 = 2.5 + 0.5 * rand(1, count);
  arrival = (10 + x2) * sqrt(5227037.095243507 / 20);     % 20 meV, 10 m to the sample
  counts = randp(3 * level * (0.3 + 40 * exp(-0.5 * ((centres - arrival) / 8) .^ 2)));
  glitched = ceil(count / 10);
  spikes = false(size(counts));
  spikes(sub2ind(size(counts), randi([2, bins - 1], 1, glitched), ...
                 randperm(count, glitched))) = true;
  counts(spikes) = counts(spikes) + randi([200, 2000], glitched, 1);
  beside = (conv2(double(spikes), [1; 1; 1], 'same') > 0) & ~spikes;
  Y = counts / 3; E = sqrt(counts) / 3;
  printf('\n%d detectors, %d points: %.2f counts per bin on average, %.1f%% of bins empty, %d glitches\n', ...
         count, numel(Y), mean(counts(~spikes)), 100 * mean(counts(:) == 0), glitched);
  printf('  %-42s %10s %14s %12s\n', 'setting', 'glitches', 'beside them', 'elsewhere');
  for k = 1:rows(settings)
    [y1, e1] = deglitch(t, Y, E, settings{k, 2}, settings{k, 3});
    changed = y1 ~= Y | e1 ~= E;
    printf('  %-42s %10d %14d %12d\n', settings{k, 1}, nnz(changed & spikes), ...
           nnz(changed & beside), nnz(changed & ~spikes & ~beside));
  end
end
