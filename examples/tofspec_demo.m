function tofspec_demo(figure_file)
% TOFSPEC_DEMO  One detector of a direct-geometry spectrometer, from time-of-flight
% to energy transfer: run with `make demo`, or tofspec_demo(file) in Octave.
%
%   tofspec_demo()      prints the results and saves the figure as demo.png in
%                       the build folder beside the examples folder
%   tofspec_demo(file)  saves the figure as file (a PNG); tofspec_demo('') only prints

if nargin < 1
  top_folder = fileparts(fileparts(mfilename('fullpath')));
  figure_file = fullfile(top_folder, 'build', 'demo.png');
end

% The instrument: 50 meV neutrons fly 10 m to the sample; the detector sits 4 m
% further on, at 30 degrees.
x1 = 10; x2 = 4; efix = 50; twotheta = 30 * pi / 180; delta = 0;
speed = sqrt(efix / 5227037.095243507);                % m/us: E = 5227037 (L/T)^2 meV
t1 = x1 / speed;                                        % flight time to the sample (us)
t_of_w = @(w) t1 + x2 ./ (speed * sqrt((efix - w) / efix));

% What the sample does, in counts per meV of energy transfer w: an elastic line
% (resolution 0.8 meV) and an excitation at 20 meV; a background flat in time.
elastic_in = 30000; inelastic_in = 15000; w_inelastic = 20;
gauss = @(w, w0, s) exp(-0.5 * ((w - w0) / s) .^ 2) / (s * sqrt(2 * pi));
background = 2;                                         % counts per us

% The time-of-flight histogram: 5 us bins, counts drawn with a fixed seed.
edges = (4250:5:6500)';
t = (edges(1:end-1) + edges(2:end)) / 2;
w_t = efix - efix * ((t_of_w(0) - t1) ./ (t - t1)) .^ 2;   % w at each bin centre
dw_dt = 2 * (efix - w_t) ./ (t - t1);                   % meV per us
randp('state', 1);
n_elastic = randp(5 * elastic_in * gauss(w_t, 0, 0.8) .* dw_dt);
n_other = randp(5 * (inelastic_in * gauss(w_t, w_inelastic, 1.5) .* dw_dt + background));
counts = n_elastic + n_other;
spike_at = [4402.5; 5202.5; 6012.5];                    % three electronic glitches
hit = ismember(t, spike_at); counts(hit) = counts(hit) + [300; 600; 200];
y = counts / 5; e = sqrt(counts) / 5;                   % counts per us, with errors

% 1. Spikes: a point is removed when it is over twice both neighbours AND both of
%    its steps are at least 5 error bars (a peak top passes one test, never both).
[y_clean, e_clean] = deglitch(edges, y, e, [0 0 1 1], [0 0 2 5]);
removed = find(y_clean ~= y);

% 2. Time-of-flight to energy transfer (mode 1: direct geometry). The signal
%    becomes counts per meV; the bins come back in ascending w.
[w_edges, w_y, w_e] = axisconv(edges, y_clean, e_clean, 't', 1, delta, x1, x2, ...
                               twotheta, efix, 'w');
w = (w_edges(1:end-1) + w_edges(2:end)) / 2;

% 3. A regular grid of 0.5 meV from -30 to 42 meV (the descriptor is a column).
[g_edges, g_y, g_e] = gridlay(w_edges, w_y, w_e, [-30; 0.5; 42]);
g = (g_edges(1:end-1) + g_edges(2:end)) / 2;

% 4. Below -5 meV there is only background, a few counts per bin: merge it into
%    bins of 2.5 meV.
[m_edges, m_y, m_e] = binmerge(g_edges, g_y, g_e, -30, 2.5, -5);
m = (m_edges(1:end-1) + m_edges(2:end)) / 2;
tail = g < -5;

% 5. The elastic line: the integral over +-4 meV, less the background read off
%    the 4 meV on either side.
[peak, peak_err] = areasum(w_edges, w_y, w_e, -4, 4);
[left, left_err] = areasum(w_edges, w_y, w_e, -8, -4);
[right, right_err] = areasum(w_edges, w_y, w_e, 4, 8);
elastic = peak - (left + right);
elastic_err = sqrt(peak_err ^ 2 + left_err ^ 2 + right_err ^ 2);
drawn = sum(n_elastic(abs(w_t) < 4));

% 6. The excitation: where the slope of the rebinned spectrum falls through zero,
%    nearest the highest bin between 10 and 30 meV, interpolated linearly (the
%    two slopes share no bin, so their errors combine as independent).
[slope, slope_err] = gradone(g_edges, g_y, g_e);
[~, top] = max(g_y .* (g > 10 & g < 30));
down = find(slope(1:end-1) > 0 & slope(2:end) <= 0);
[~, pick] = min(abs(down - top));
k = down(pick);
a = slope(k); b = slope(k + 1); h = g(k + 1) - g(k);
w_found = g(k) + h * a / (a - b);
w_found_err = h / (a - b) ^ 2 * sqrt((b * slope_err(k)) ^ 2 + (a * slope_err(k + 1)) ^ 2);

% The results.
fprintf('One detector of a direct-geometry spectrometer:\n');
fprintf('  x1 = %g m, x2 = %g m, Ei = %g meV, 2theta = %g deg', x1, x2, efix, ...
        twotheta * 180 / pi);
fprintf(', elastic at t = %.1f us\n\n', t_of_w(0));
fprintf('  %-12s %s\n', 'step', 'result');
fprintf('  %-12s %d spikes removed (3 put in), at t =%s us\n', 'deglitch', ...
        numel(removed), sprintf(' %.1f', t(removed)));
fprintf('  %-12s %d of %d bins kept, w = %.2f to %.2f meV\n', 'axisconv', ...
        numel(w_y), numel(y), w_edges(1), w_edges(end));
fprintf('  %-12s counts %.0f in time, %.0f in energy transfer\n', '', ...
        sum(y_clean .* diff(edges)), sum(w_y .* diff(w_edges)));
fprintf('  %-12s %d bins of 0.5 meV, w = %g to %g meV\n', 'gridlay', numel(g_y), ...
        g_edges(1), g_edges(end));
fprintf('  %-12s w < -5 meV: %d bins into %d', 'binmerge', nnz(tail), numel(m_y));
fprintf(', median relative error %.0f%% -> %.0f%%\n', ...
        100 * median(g_e(tail) ./ g_y(tail)), 100 * median(m_e ./ m_y));
fprintf('  %-12s elastic line %.1f +- %.1f counts', 'areasum', elastic, elastic_err);
fprintf(' (put in %d; %d drawn within 4 meV)\n', elastic_in, drawn);
fprintf('  %-12s excitation at w = %.2f +- %.2f meV (put in %.2f)\n\n', 'gradone', ...
        w_found, w_found_err, w_inelastic);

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
  fig = figure('visible', 'off', 'paperunits', 'points', 'paperposition', [0 0 1200 900]);
  subplot(2, 2, 1);
  semilogy(t, y, 'b-', t(removed), y(removed), 'ro', 'markersize', 10);
  text(t_of_w(0) + 40, 1200, 'elastic line');
  text(t_of_w(w_inelastic) + 60, 200, sprintf('excitation, w = %g meV', w_inelastic));
  legend('signal', 'spikes found by deglitch'); title('Raw time-of-flight spectrum');
  subplot(2, 2, 2);
  semilogy(t, y_clean, 'b-', t(removed), y_clean(removed), 'g.', 'markersize', 18);
  legend('signal', 'replaced points');
  title('After deglitch: spikes replaced by interpolation');
  for p = 1:2
    subplot(2, 2, p);
    axis([edges(1) edges(end) 1 3000]);
    xlabel('time-of-flight (\mus)'); ylabel('counts per \mus');
  end
  subplot(2, 2, 3);
  errorbar(w, w_y, w_e, '.b');
  title('axisconv: energy transfer, one point per time bin');
  subplot(2, 2, 4);
  errorbar(g(~tail), g_y(~tail), g_e(~tail), '.b');
  hold on; errorbar(m, m_y, m_e, 'sr'); plot([w_found w_found], [5 1e4], 'k--'); hold off;
  legend('0.5 meV bins', '2.5 meV bins', ...
         sprintf('gradone: excitation at %.2f meV', w_found), 'location', 'northeast');
  title('gridlay: 0.5 meV bins; binmerge: 2.5 meV below -5 meV');
  for p = 3:4
    subplot(2, 2, p);
    set(gca, 'yscale', 'log');
    axis([-30 42 5 1e5]);
    xlabel('energy transfer (meV)'); ylabel('counts per meV');
  end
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
