% Derivatives of point and histogram data, with their errors.
h = sqrt(2) / 2;
cases = {
  % module     x             y              e            yd               ed
  'gradone',  (1:4)',       [1; 4; 9; 16], ones(4, 1),  [0; 4; 6; 0],    [0; h; h; 0]
  'gradtwo',  (1:4)',       [1; 4; 9; 16], ones(4, 1),  [0; 2; 2; 0],    [0; sqrt(6); sqrt(6); 0]
  'gradone',  [0; 1; 3],    [0; 1; 9],     ones(3, 1),  [0; 2; 0],       [0; sqrt(6.5) / 3; 0]
  'gradtwo',  [0; 1; 3],    [0; 1; 9],     ones(3, 1),  [0; 2; 0],       [0; sqrt(3.5) * 2 / 3; 0]
  % Descending x: the derivative keeps its sign, an error is a size.
  'gradone',  [3; 2; 1],    [9; 4; 1],     ones(3, 1),  [0; 4; 0],       [0; h; 0]
  'gradtwo',  [3; 2; 1],    [9; 4; 1],     ones(3, 1),  [0; 2; 0],       [0; sqrt(6); 0]
  'gradone',  (11:-1:1)',   (1:11)'.^2,    ones(11, 1), [0; -(4:2:20)'; 0], [0; h * ones(9, 1); 0]
  % Histogram boundaries 0, 2, 4, 6: the centres 1, 3, 5 are differentiated.
  'gradone',  [0; 2; 4; 6], [1; 9; 25],    ones(3, 1),  [0; 6; 0],       [0; h / 2; 0]
  'gradtwo',  [0; 2; 4; 6], [1; 9; 25],    ones(3, 1),  [0; 2; 0],       [0; sqrt(6) / 4; 0]
  'gradone',  5,            7,             1,           0,               0
  'gradtwo',  [1; 2],       [3; 8],        [1; 1],      [0; 0],          [0; 0]
};
for k = 1:rows(cases)
  [f, x, y, e, yd_expected, ed_expected] = cases{k, :};
  [yd, ed] = checked_call(f, x, y, e);
  label = sprintf('%s case %d', f, k);
  expect_near([label ' yd'], yd, yd_expected);
  expect_near([label ' ed'], ed, ed_expected);
end

% A zero spacing gives IEEE values, not an error.
[yd, ed] = gradone([0; 1; 1; 2], [0; 1; 2; 3], ones(4, 1));
tally(~isfinite(yd(2)) && ~isfinite(yd(3)), 'zero spacing gives non-finite values');
finish_tests();
