% Integrals of point and histogram data, and the lines the kernels print.
cases = {
  % x             y           e           xlo    xhi   ans    err
  (0:4)',         (1:5)',     ones(5, 1), 0.5,   3.5,  9,     sqrt(41) / 4
  (0:4)',         (1:4)',     ones(4, 1), 0.5,   3.5,  7.5,   sqrt(2.5)
  [0; 2; 4],      [1; 1],     [1; 1],     0,     4,    4,     sqrt(8)
  [0; 1; 3; 6],   [1; 2; 3],  [1; 2; 3],  0.5,   4,    7.5,   sqrt(101) / 2
  [0; 1; 2],      [0; 0; 0],  [3; 4; 5],  0,     2,    0,     sqrt(98) / 2
  (0:4)',         (1:5)',     ones(5, 1), 0.25,  0.75, 0.75,  sqrt(2) / 4
  (0:4)',         (1:4)',     ones(4, 1), 0.25,  0.75, 0.5,   0.5
  (0:4)',         (1:4)',     ones(4, 1), 2,     2,    0,     0
  [1; 2],         [1; 1],     [1; 1],     [],    [],   1,     sqrt(2) / 2
  % a NaN or an infinity of weight 0 (beyond a limit on a boundary or a point) stays out
  (0:4)',         [NaN; 1; 1; 1],     ones(4, 1),          1, 3, 2, sqrt(2)
  (0:4)',         (1:4)',             [1; 1; 1; Inf],      0.5, 3, 5.5, 1.5
  (0:4)',         [1; 2; 3; 4; NaN],  ones(5, 1),          1, 3, 6, sqrt(6) / 2
  (0:4)',         (1:5)',             [Inf; 1; 1; 1; Inf], 1, 3, 6, sqrt(6) / 2
};
for k = 1:rows(cases)
  [x, y, e, xlo, xhi, ans_expected, err_expected] = cases{k, :};
  [a, b] = checked_call('areasum', x, y, e, xlo, xhi);
  expect_near(sprintf('case %d', k), [a, b], [ans_expected, err_expected]);
end

% Warnings print their lines and return the result over the pulled-in limits;
% failures print their lines and end with the status message.
status = sprintf('%-80s', 'Problems integrating (IERR =   -100    )');
px = (0:4)'; py = (1:5)'; pe = ones(5, 1);
hx = (0:4)'; hy = (1:4)'; he = ones(4, 1);
p = @(text) [text ' (integrate_1d_points)'];
h = @(text) [text ' (integrate_1d_hist)'];
lo_below = 'Lower integration limit less than minimum abscissa';
hi_above = 'Upper integration limit greater than maximum abscissa';
hi_below = 'Upper integration limit less than minimum abscissa';
printed = {
  % call                                        lines                                 error   ans  err
  '[a, b] = areasum(px, py, pe, -1, 5)',        {p(lo_below), p(hi_above)},           '',     12,  sqrt(14) / 2
  '[a, b] = areasum(px, py, pe, -1, [])',       {p(lo_below)},                        '',     12,  sqrt(14) / 2
  '[a, b] = areasum(hx, hy, he, -1, 5)',        {h(lo_below), h(hi_above)},           '',     10,  2
  '[a, b] = areasum(hx, hy, he, 0, 4)',         {},                                   '',     10,  2
  '[a, b] = areasum(hx, hy, he, -3, -2)',       {h(lo_below), h(hi_below)},           status, [],  []
  '[a, b] = areasum(px, py, pe, -3, -2)',       {p(lo_below), p(hi_below)},           status, [],  []
  '[a, b] = areasum(hx, hy, he, 5, 6)',         {h('Lower integration limit greater than maximum abscissa')}, status, [], []
  '[a, b] = areasum(px, py, pe, 4.5, [])',      {p('Lower integration limit greater than maximum abscissa')}, status, [], []
  '[a, b] = areasum(px, py, pe, [], -0.5)',     {p(hi_below)},                        status, [],  []
  '[a, b] = areasum(px, py, pe, 3, 2)',         {p('Lower integration limit greater than upper integration limit')}, status, [], []
  '[a, b] = areasum(hx, hy, he, 3, 2)',         {h('Lower integration limit greater than upper integration limit')}, status, [], []
  '[a, b] = areasum((0:5)'', hy, he, 0, 1)',    {h('Sizes of x and signal arrays do not correspond')}, status, [], []
  '[a, b] = areasum([0; 1; 2], hy, he, 0, 1)',  {},                                   'Input #1 must have at least 4 elements.', [], []
  '[a, b] = areasum(1, zeros(0, 1), [], 0, 1)', {h('Must have at least one bin to perform integration')}, status, [], []
  '[a, b] = areasum(1, 2, 3, 0, 1)',            {p('Must have at least two data points to perform integration')}, status, [], []
};
for k = 1:rows(printed)
  [call, lines, expected_error, ans_expected, err_expected] = printed{k, :};
  clear a b
  expect_printed(call, lines, expected_error);
  if isempty(expected_error)
    expect_near([call ' result'], [a, b], [ans_expected, err_expected]);
  else
    tally(~exist('a', 'var') && ~exist('b', 'var'), [call ' assigns nothing']);
  end
end

% On boundaries the histogram integral is the sum of density times width of the
% covered bins.
rand('seed', 11);
for trial = 1:20
  n = 1 + floor(30 * rand());
  x = cumsum([rand() - 0.5; 0.01 + rand(n, 1)]);
  y = 4 * rand(n, 1) - 2;
  e = rand(n, 1);
  ij = sort(1 + floor((n + 1) * rand(2, 1)));
  covered = ij(1):ij(2) - 1;
  [a, b] = areasum(x, y, e, x(ij(1)), x(ij(2)));
  w = diff(x)(covered);
  expect_near(sprintf('whole bins, trial %d', trial), [a, b], ...
              [sum(y(covered) .* w), sqrt(sum((e(covered) .* w) .^ 2))], 1e-12);
end
finish_tests();
