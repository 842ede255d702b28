% Regrouped histograms as users get them.
h = sqrt(2) / 2;
cases = {
  % x                        y             e             xlo  dx   xhi  xout              yout          eout
  (0:5)',                    (1:5)',       ones(5, 1),   0,   2,   5,   [0; 2; 4],        [1.5; 3.5],   [h; h]
  [1; 1.5; 2; 3; 4; 6; 8],   ones(6, 1),   ones(6, 1),   1,   -1,  8,   [1; 2; 4; 8],     [1; 1; 1],    [h; h; h]
  (0:4)',                    (1:4)',       (1:4)',       0.5, 0,   3.5, [1; 2; 3],        [2; 3],       [2; 3]
  [0; 0.5; 1; 1.5; 2],       [1; 3; 5; 7], 2 * ones(4, 1), 0, 1,   2,   [0; 1; 2],        [2; 6],       [2 * h; 2 * h]
  [0; 1; 3],                 [4; 1],       [1; 2],       0,   3,   3,   [0; 3],           2,            sqrt(17) / 3
  (0:4)',                    (1:4)',       zeros(4, 1),  -10, 1.5, 10,  [0; 2; 4],        [1.5; 3.5],   [0; 0]
};
for k = 1:rows(cases)
  [x, y, e, xlo, dx, xhi, xout_expected, yout_expected, eout_expected] = cases{k, :};
  [xout, yout, eout] = checked_call('binmerge', x, y, e, xlo, dx, xhi);
  label = sprintf('case %d', k);
  expect_near([label ' xout'], xout, xout_expected);
  expect_near([label ' yout'], yout, yout_expected);
  expect_near([label ' eout'], eout, eout_expected);
end

% A column of limits or widths is read for its first element. A row of them
% would be one per spectrum, but all spectra share them, and a matrix x beside
% one spectrum would be the x of several: both are refused.
[xout, yout, eout] = checked_call('binmerge', (0:5)', (1:5)', ones(5, 1), [0; 3], [2; 9], [5; 1]);
expect_near('first elements of the scalars', [xout; yout; eout], [0; 2; 4; 1.5; 3.5; h; h]);
expect_refusal('[xout, yout, eout] = binmerge((0:5)'', (1:5)'', ones(5, 1), [0 3], 2, 5)', ...
               'Input #4 must have 1 column (it has 2); every spectrum shares it.', ...
               'tofspec:binmerge:notMatched');
expect_refusal('[xout, yout, eout] = binmerge((0:5)'', (1:5)'', ones(5, 1), 0, 2, [5 1])', ...
               'Input #6 must have 1 column (it has 2); every spectrum shares it.', ...
               'tofspec:binmerge:notMatched');
expect_refusal('[xout, yout, eout] = binmerge([0 9; 1 9; 2 9], [1; 3], [1; 1], 0, 1, 2)', ...
               'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', ...
               'tofspec:binmerge:notMatched');
% A matrix is one spectrum per column, each with its own x here.
[xout, yout, eout] = checked_call('binmerge', [0 0; 1 0.5; 2 2], [1 7; 3 7], [1 1; 1 1], 0, 1, 2);
[x1, y1, e1] = binmerge([0; 1; 2], [1; 3], [1; 1], 0, 1, 2);
[x2, y2, e2] = binmerge([0; 0.5; 2], [7; 7], [1; 1], 0, 1, 2);
tally(isequaln({xout, yout, eout}, {[x1, [x2; NaN]], [y1, [y2; NaN]], [e1, [e2; NaN]]}), ...
      'a matrix gives one result per column');

% A zero-width bin gives IEEE values, not an error.
[xout, yout, eout] = binmerge([0; 1; 1; 3], [1; 2; 3], [1; 1; 1], 0, 0, 3);
tally(isequal(xout, [0; 1; 1; 3]) && isnan(yout(2)) && isnan(eout(2)), ...
      'zero-width bin gives NaN');

% A NaN or an infinity of a zero-width input bin adds nothing to the new bin
% that holds it, as in gridcopy and areasum on the same data.
zero_width = {
  % y                 e                   yout        eout
  [1; NaN; 1; 1],     [1; NaN; 1; 1],     [1; 1; 1],  [1; 1; 1]
  [1; Inf; 1; 1],     [1; -Inf; 1; 1],    [1; 1; 1],  [1; 1; 1]
  [1; NaN; 5; 1],     [1; 2; 3; 1],       [1; 5; 1],  [1; 3; 1]
};
for k = 1:rows(zero_width)
  [yin, ein, yo_expected, eo_expected] = zero_width{k, :};
  [xout, yout, eout] = checked_call('binmerge', [0; 1; 1; 2; 3], yin, ein, 0, 1, 3);
  tally(isequal([xout; yout; eout], [0; 1; 2; 3; yo_expected; eo_expected]), ...
        sprintf('zero-width bin %d adds nothing', k));
end
[g, ge] = gridcopy([0; 1; 1; 2; 3], [1; NaN; 5; 1], [1; 2; 3; 1], [0; 1; 2; 3]);
tally(isequal([g, ge], [1 1; 5 3; 1 1]), 'gridcopy leaves the same bin out');

% Random histograms: outputs sized exactly, every boundary an input boundary, and
% counts (signal times width) and squared errors times squared widths kept.
rand('seed', 7);
for trial = 1:200
  n = 1 + floor(40 * rand());
  x = cumsum([rand() * 3; 0.01 + 2 * rand(n, 1)]);
  y = 20 * rand(n, 1) - 5;
  e = 3 * rand(n, 1);
  if mod(trial, 2)
    dx = rand() * (x(end) - x(1)) / 3;
  else
    dx = -2 * rand();
  end
  xlo = x(1) + (x(end) - x(1)) * (0.4 * rand() - 0.1);
  xhi = x(end) - (x(end) - x(1)) * (0.4 * rand() - 0.1);
  try
    evalc('[xout, yout, eout] = binmerge(x, y, e, xlo, dx, xhi);');
  catch err
    tally(~isempty(strfind(err.message, 'Problems regrouping')), ...
          sprintf('trial %d: %s', trial, err.message));
    continue;
  end
  m = numel(yout);
  inside = x(1:end-1) >= xout(1) & x(2:end) <= xout(end);
  w = diff(x);
  ok = m >= 1 && isequal(size(xout), [m + 1, 1]) && isequal(size(eout), [m, 1]) ...
       && all(ismember(xout, x)) && xout(1) >= xlo && xout(end) <= xhi ...
       && abs(sum(yout .* diff(xout)) - sum(y(inside) .* w(inside))) ...
          <= 1e-11 * (1 + abs(sum(y(inside) .* w(inside)))) ...
       && abs(sum((eout .* diff(xout)) .^ 2) - sum((e(inside) .* w(inside)) .^ 2)) ...
          <= 1e-11 * (1 + sum((e(inside) .* w(inside)) .^ 2));
  tally(ok, sprintf('trial %d keeps counts in outputs of the counted size', trial));
end

% A large spectrum regroups into bins of 100.
x = (0:1e5)';
[xout, yout, eout] = binmerge(x, ones(1e5, 1), ones(1e5, 1), 0, 100, 1e5);
tally(numel(xout) == 1001 && all(yout == 1) && all(abs(eout - 0.1) < 1e-12), ...
      'bins of 100 on a large spectrum');
finish_tests();
