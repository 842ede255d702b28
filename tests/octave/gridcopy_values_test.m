% Rebinning histogram data with gridcopy.
x = [0; 1; 2];
y = [1; 3];
e = [1; 1];
r = sqrt(2) / 2;
cases = {
  % xout                      yout                 eout
  [0; 2],                     2,                   r
  [0.5; 1.5],                 2,                   sqrt(0.5)
  [-1; 1],                    0.5,                 0.5
  [0; 0.5; 1; 1.5; 2],        [1; 1; 3; 3],        [1; 1; 1; 1]
  [2; 3; 4],                  [0; 0],              [0; 0]
  [-3; -1; 0],                [0; 0],              [0; 0]
  [-2; 0; 2; 5],              [0; 2; 0],           [0; r; 0]
  [0; 1; 1; 2],               [1; NaN; 3],         [1; NaN; 1]
  x,                          y,                   e
};
for k = 1:rows(cases)
  [xout, yout_expected, eout_expected] = cases{k, :};
  [yout, eout] = checked_call('gridcopy', x, y, e, xout);
  label = sprintf('gridcopy onto %s', mat2str(xout'));
  expect_near([label ' yout'], yout, yout_expected);
  expect_near([label ' eout'], eout, eout_expected);
end

% A NaN or an infinity reaches the output bins its bin overlaps, and no other: bins
% that only touch (boundaries in common, a bin of zero width) add nothing.
y7 = ones(10, 1); y7(7) = NaN;
e7 = ones(10, 1); e7(7) = Inf;
nonfinite = {
  % x             y              e              xout               yout                eout
  [0; 1; 2],      [1; NaN],      [1; 1],        [0; 1; 2],         [1; NaN],           [1; 1]
  (0:10)',        y7,            ones(10, 1),   (0:2:10)',         [1; 1; 1; NaN; 1],  r * ones(5, 1)
  (0:10)',        ones(10, 1),   e7,            (0:2:10)',         ones(5, 1),         [r; r; r; Inf; r]
  [0; 1; 2],      [3; -Inf],     [1; 1],        [0; 1; 2],         [3; -Inf],          [1; 1]
  [0; 1; 1; 2],   [1; NaN; 3],   [1; Inf; 1],   [0; 2],            2,                  r
  [0; 1; 2],      [NaN; 3],      [1; Inf],      [0; 0.5; 1.5; 2],  [NaN; NaN; 3],      [1; Inf; Inf]
};
for k = 1:rows(nonfinite)
  [xk, yk, ek, xout, yout_expected, eout_expected] = nonfinite{k, :};
  [yout, eout] = checked_call('gridcopy', xk, yk, ek, xout);
  label = sprintf('gridcopy of %s onto %s', mat2str(yk'), mat2str(xout'));
  expect_near([label ' yout'], yout, yout_expected);
  expect_near([label ' eout'], eout, eout_expected);
end

% Errors enter by magnitude; the integral over a covering grid is kept.
rand('state', 3);
randn('state', 3);
xs = cumsum([0; rand(200, 1) + 0.1]);
ys = randn(200, 1);
es = randn(200, 1);
[yout, eout] = checked_call('gridcopy', xs, ys, es, xs);
expect_near('own boundaries give y', yout, ys, 1e-12);
expect_near('own boundaries give |e|', eout, abs(es), 1e-12);
xo = [-1; sort(rand(30, 1)) * xs(end); xs(end) + 1];
[yout, eout] = gridcopy(xs, ys, es, xo);
expect_near('integral kept', sum(yout .* diff(xo)), sum(ys .* diff(xs)), 1e-10);

% Boundaries out of order are refused (gridcopy_frame_test.m has the texts).
expect_identifier('[yout, eout] = gridcopy([0; 2; 1; 3], [1; 2; 3], [1; 1; 1], [3; 0; 2])', ...
                  'tofspec:gridcopy:notAscending');
finish_tests();
