function tofspec_demo(figure_file)
% TOFSPEC_DEMO  A whole direct-geometry spectrometer, from time-of-flight to a map of
% intensity over scattering angle and energy transfer: run with `make demo`, or
% tofspec_demo(file) in Octave.
%
%   tofspec_demo()      prints the results and saves the figure as demo.png in
%                       the build folder beside the examples folder
%   tofspec_demo(file)  saves the figure as file (a PNG); tofspec_demo('') only prints
%
% 3,000 detectors, each with its own distance from the sample and scattering
% angle, see a sample with an elastic line and an excitation whose energy rises
% and falls with momentum transfer Q. Their counts are drawn at random (Poisson,
% a fixed seed), and 60 of them carry one electronic glitch each. Every step is
% one call on the whole matrix of spectra, one column per detector.

if nargin < 1
  top_folder = fileparts(fileparts(mfilename('fullpath')));
  figure_file = fullfile(top_folder, 'build', 'demo.png');
end

% The instrument: 50 meV neutrons fly 10 m to the sample; the detectors sit 4.0 to
% 4.1 m further on, at 3 to 135 degrees.
detectors = 3000;
efix = 50; x1 = 10; delta = 0;
rand('state', 1); randp('state', 1);
twotheta = linspace(3, 135, detectors) * pi / 180;      % one angle per detector
x2 = 4 + 0.1 * rand(1, detectors);                      % one distance per detector
energy_factor = 5227037.095243507;                      % E = 5227037 (L/T)^2 meV, L in m, T in us
k_factor = 2.072124624737861;                           % E = 2.0721 k^2 meV, k in 1/Angstrom
t1 = x1 * sqrt(energy_factor / efix);                   % flight time to the sample (us)

% Time-of-flight bins of 5 us; at each bin centre and detector, the energy
% transfer w, how many meV a microsecond spans there, and Q.
edges = (4100:5:6800)';
t = (edges(1:end-1) + edges(2:end)) / 2;
ef = energy_factor * (x2 ./ (t - t1 - delta)) .^ 2;     % final energy, bins by detectors
w_t = efix - ef;
dw_dt = 2 * ef ./ (t - t1 - delta);
q_of = @(w, angle) sqrt((2 * efix - w - 2 * sqrt(efix * (efix - w)) .* cos(angle)) / k_factor);
q_t = q_of(w_t, twotheta);

% What the sample does, in counts per meV: an elastic line (resolution 0.8 meV,
% weakened at large Q by thermal motion) and an excitation of width 1.5 meV whose
% energy runs from 14 to 22 meV and back every 3 per Angstrom of Q; a background
% flat in time.
gauss = @(w, w0, s) exp(-0.5 * ((w - w0) ./ s) .^ 2) / (s * sqrt(2 * pi));
mode_energy = @(q) 14 + 8 * sin(pi * q / 3) .^ 2;
elastic_in = 2000 * exp(-0.01 * q_t .^ 2);
mode_in = 1500 * (1 - exp(-q_t .^ 2 / 2)) .* exp(-q_t .^ 2 / 60);
background = 0.5;                                       % counts per us
n_elastic = randp(5 * elastic_in .* gauss(w_t, 0, 0.8) .* dw_dt);
n_other = randp(5 * (mode_in .* gauss(w_t, mode_energy(q_t), 1.5) .* dw_dt + background));
counts = n_elastic + n_other;
glitches = 60;
hit = sub2ind(size(counts), randi([2, rows(counts) - 1], 1, glitches), ...
              randperm(detectors, glitches));
counts(hit) = counts(hit) + randi([300, 3000], 1, glitches);
y = counts / 5; e = sqrt(counts) / 5;                   % counts per us, with errors

% 1. Glitches: the significance test removes a point that stands out from both of
%    its neighbours by at least 6 error bars, and interpolates it.
[y_clean, e_clean] = deglitch(edges, y, e, [0; 0; 0; 1], [0; 0; 0; 6]);
changed = y_clean ~= y | e_clean ~= e;

% 2. Time-of-flight to energy transfer (mode 1: direct geometry), each detector
%    with its own x2 and angle. The signal becomes counts per meV; the bins come
%    back in ascending w, a grid per detector.
[w_edges, w_y, w_e] = axisconv(edges, y_clean, e_clean, 't', 1, delta, x1, x2, ...
                               twotheta, efix, 'w');

% 3. One grid of 0.5 meV from -30 to 42 meV for every detector.
[g_edges, g_y, g_e] = gridlay(w_edges, w_y, w_e, [-30; 0.5; 42]);
g = (g_edges(1:end-1) + g_edges(2:end)) / 2;
near = abs(g) < 2;
line_centre = sum(g(near) .* g_y(near, :)) ./ sum(g_y(near, :));

% 4. Below -5 meV there is only background, a few counts per bin: merge it into
%    bins of 2.5 meV.
[m_edges, m_y, m_e] = binmerge(g_edges, g_y, g_e, -30, 2.5, -5);
m = (m_edges(1:end-1) + m_edges(2:end)) / 2;
tail = g < -5; merged = m < -5;

% 5. The elastic line of every detector: the integral over +-4 meV, less the
%    background read off the 4 meV on either side.
[peak, peak_err] = areasum(w_edges, w_y, w_e, -4, 4);
[left, left_err] = areasum(w_edges, w_y, w_e, -8, -4);
[right, right_err] = areasum(w_edges, w_y, w_e, 4, 8);
elastic = sum(peak - (left + right));
elastic_err = sqrt(sum(peak_err .^ 2 + left_err .^ 2 + right_err .^ 2));
drawn = sum(n_elastic(abs(w_t) < 4));

% 6. The excitation in one detector (at 60 degrees, one of those with a glitch):
%    where the slope of its rebinned spectrum falls through zero, nearest its
%    highest bin between 10 and 30 meV, interpolated linearly (the two slopes share
%    no bin, so their errors combine as independent).
[~, order] = sort(abs(twotheta(ceil(hit / rows(counts))) - pi / 3));
[spike_row, d] = ind2sub(size(counts), hit(order(1)));
[slope, slope_err] = gradone(g_edges, g_y(:, d), g_e(:, d));
[~, top] = max(g_y(:, d) .* (g > 10 & g < 30));
down = find(slope(1:end-1) > 0 & slope(2:end) <= 0);
[~, pick] = min(abs(down - top));
k = down(pick);
a = slope(k); b = slope(k + 1); h = g(k + 1) - g(k);
w_found = g(k) + h * a / (a - b);
w_found_err = h / (a - b) ^ 2 * sqrt((b * slope_err(k)) ^ 2 + (a * slope_err(k + 1)) ^ 2);
w_put = fzero(@(w) w - mode_energy(q_of(w, twotheta(d))), 18);

% The results.
fprintf('A direct-geometry spectrometer of %d detectors, %d time bins each:\n', ...
        detectors, numel(t));
fprintf('  x1 = %g m, x2 = %g to %g m, Ei = %g meV, 2theta = %g to %g deg\n\n', x1, ...
        min(x2), max(x2), efix, twotheta([1 end]) * 180 / pi);
fprintf('  %-12s %s\n', 'step', 'result');
fprintf('  %-12s %d points replaced, %d of the %d glitches put in, %d other points\n', ...
        'deglitch', nnz(changed), nnz(changed(hit)), glitches, nnz(changed) - nnz(changed(hit)));
in_w = w_y .* diff(w_edges);                            % NaN where a grid is padded
fprintf('  %-12s counts %.0f in time, %.0f in energy transfer\n', 'axisconv', ...
        sum(sum(y_clean .* diff(edges))), sum(in_w(~isnan(in_w))));
fprintf('  %-12s %d bins of 0.5 meV, w = %g to %g meV, one grid for all\n', 'gridlay', ...
        numel(g), g_edges(1), g_edges(end));
fprintf('  %-12s elastic line centre within %.3f meV of 0 in every detector\n', '', ...
        max(abs(line_centre)));
fprintf('  %-12s w < -5 meV: %d bins into %d', 'binmerge', nnz(tail), nnz(merged));
relative = @(e, y) 100 * median(e(y > 0) ./ y(y > 0));   % bins with counts
fprintf(', median relative error %.0f%% -> %.0f%%\n', relative(g_e(tail, :), g_y(tail, :)), ...
        relative(m_e(merged, :), m_y(merged, :)));
fprintf('  %-12s elastic line %.0f +- %.0f counts', 'areasum', elastic, elastic_err);
fprintf(' (%d drawn within 4 meV)\n', drawn);
fprintf('  %-12s detector %d at %.1f deg: excitation at w = %.2f +- %.2f meV (put in %.2f)\n\n', ...
        'gradone', d, twotheta(d) * 180 / pi, w_found, w_found_err, w_put);

% The figure, when there is a graphics toolkit that can draw it (octave-cli has
% gnuplot, if installed, which writes PNG without a screen or Ghostscript).
if isempty(figure_file)
  return;
elseif isempty(available_graphics_toolkits())
  fprintf('Figure skipped: no graphics toolkit (install gnuplot).\n');
  return;
end
% Its advisories are silenced for this figure, and so is the one about the error
% bars of single counts reaching 0 on the log scale.
quiet = [warning('off', 'Octave:gnuplot-graphics'), warning('off', 'print:nogs'), ...
         warning('off', 'Octave:negative-data-log-axis')];
fig = [];
try
  fig = figure('visible', 'off', 'paperunits', 'points', 'paperposition', [0 0 1200 560]);
  axes('position', [0.06 0.1 0.45 0.82]);
  imagesc(twotheta * 180 / pi, g, log10(max(g_y, 1)));
  set(gca, 'ydir', 'normal');
  colormap(jet(64)); caxis([0 3]);
  bar = colorbar(); ylabel(bar, 'log_{10} counts per meV');
  xlabel('scattering angle 2\theta (deg)'); ylabel('energy transfer (meV)');
  title(sprintf('%d detectors after deglitch, axisconv, gridlay', detectors));
  hold on; plot(twotheta(d) * [1 1] * 180 / pi, [-30 42], 'w--', 'linewidth', 2); hold off;

  axes('position', [0.62 0.6 0.35 0.32]);
  semilogy(t, y(:, d), 'color', [0.6 0.6 0.6], t, y_clean(:, d), 'b-', ...
           t(spike_row), y(spike_row, d), 'ro', 'markersize', 8);
  axis([edges(1) edges(end) 0.3 3000]);
  legend('raw', 'after deglitch', 'glitch removed');
  xlabel('time-of-flight (\mus)'); ylabel('counts per \mus');
  title(sprintf('detector %d (2\\theta = %.1f deg): time-of-flight', d, twotheta(d) * 180 / pi));

  axes('position', [0.62 0.1 0.35 0.32]);
  errorbar(g(~tail), g_y(~tail, d), g_e(~tail, d), '.b');
  hold on;
  errorbar(m(merged), m_y(merged, d), m_e(merged, d), 'sr');
  plot([w_found w_found], [1 3e4], 'k--');
  hold off;
  set(gca, 'yscale', 'log');
  axis([-30 42 1 3e4]);
  legend('0.5 meV bins', 'binmerge: 2.5 meV', ...
         sprintf('gradone: excitation at %.1f meV', w_found), 'location', 'northeast');
  xlabel('energy transfer (meV)'); ylabel('counts per meV');
  title('the same detector in energy transfer');

  device = '-dpng';
  if strcmp(get(fig, '__graphics_toolkit__'), 'gnuplot'), device = '-dpngcairo'; end
  folder = fileparts(figure_file);
  if ~isempty(folder) && ~exist(folder, 'dir'), mkdir(folder); end
  print(fig, device, figure_file);
  close(fig);
  fprintf('Figure saved in %s\n', figure_file);
catch err
  fprintf('Figure skipped: %s\n', err.message);
  if ~isempty(fig), close(fig); end
end
warning(quiet);
end
