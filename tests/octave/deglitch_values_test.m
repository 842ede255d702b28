% What deglitch returns for point and histogram data, option by option.
h = sqrt(2) / 2;
r10 = sqrt(10) / 4;
cases = {
  % x             y                  e              options       values         yout              eout
  (1:4)',         [1; 100; 1; 1],    ones(4, 1),    [0 1 0 0],    [0 50],        ones(4, 1),       [1; h; 1; 1]
  (1:4)',         [1; 100; 1; 1],    [1; 2; 3; 4],  [0 0 0 0],    [],            [1; 100; 1; 1],   [1; 2; 3; 4]
  (1:5)',         [-3; 2; 70; 4; 5], ones(5, 1),    [1 1 0 0],    [0 50 7 7],    [2; 2; 3; 4; 5],  [1; 1; h; 1; 1]
  (1:3)',         [1; 10; 1],        ones(3, 1),    [0 0 1 0],    [0 0 2],       ones(3, 1),       [1; h; 1]
  (1:3)',         [-1; 10; 1],       ones(3, 1),    [0 0 1 0],    [0 0 2],       [-1; 10; 1],      ones(3, 1)
  (1:3)',         [10; 1; 10],       ones(3, 1),    [0 0 1 0],    [0 0 2],       [10; 10; 10],     [1; h; 1]
  (1:3)',         [1; 10; 1],        ones(3, 1),    [0 0 0 1],    [0 0 0 3],     ones(3, 1),       [1; h; 1]
  (1:3)',         [1; 10; 1],        5 * ones(3, 1), [0 0 0 1],   [0 0 0 3],     [1; 10; 1],       5 * ones(3, 1)
  (1:3)',         [1; 10; 1],        5 * ones(3, 1), [0 0 1 1],   [0 0 2 3],     [1; 10; 1],       5 * ones(3, 1)
  (1:3)',         [1; 10; 1],        ones(3, 1),    [0 0 1 1],    [0 0 2 3],     ones(3, 1),       [1; h; 1]
  (1:4)',         [1; 10; 10; 1],    ones(4, 1),    [0 0 1 0],    [0 0 2],       [1; 10; 10; 1],   ones(4, 1)
  (1:5)',         [1; 10; 1; 10; 1], ones(5, 1),    [0 0 1 0],    [0 0 2],       ones(5, 1),       [1; r10; h; r10; 1]
  (1:3)',         [100; 1; 1],       ones(3, 1),    [0 0 1 1],    [0 0 2 0],     [100; 1; 1],      ones(3, 1)
  [0; 1; 4],      [2; 50; 6],        [1; 1; 2],     [0 0 1 0],    [0 0 2],       [2; 3; 6],        [1; sqrt(13) / 4; 2]
  [0; 1; 4],      [0; 50; 8],        ones(3, 1),    [0 0 1 0],    [0 0 2],       [0; 50; 8],       ones(3, 1)
  % Boundaries 0, 2, 4, 6: centres 1, 3, 5, so position 2 weighs both neighbours equally.
  [0; 2; 4; 6],   [2; 50; 6],        [1; 1; 2],     [0 0 1 0],    [0 0 2],       [2; 4; 6],        [1; sqrt(5) / 2; 2]
  % Options act through 8*o1 + 4*o2 + 2*o3 + o4, rounded halves away from zero.
  (1:3)',         [1; 10; 1],        5 * ones(3, 1), [0 0 0 2],   [0 0 2],       ones(3, 1),       [5; 5 * h; 5]
  (1:4)',         [1; 100; 1; -9],   ones(4, 1),    [1 -1 0 0],   [0 50],        [1; 1; 1; -9],    [1; h; 1; 1]
  (1:3)',         [1; 10; 1],        ones(3, 1),    [0 0 0 0.5],  [0 0 0 3],     ones(3, 1),       [1; h; 1]
  (1:3)',         [1; 10; 1],        ones(3, 1),    [0 0 0 0.49], [],            [1; 10; 1],       ones(3, 1)
  % Only one point within the limits: it fills every position.
  (1:4)',         [1; 5; 100; 200],  [1; 2; 3; 4],  [1 1 0 0],    [4 10],        5 * ones(4, 1),   2 * ones(4, 1)
};
for k = 1:rows(cases)
  [x, y, e, options, values, yout_expected, eout_expected] = cases{k, :};
  [yout, eout] = checked_call('deglitch', x, y, e, options, values);
  expect_near(sprintf('case %d yout', k), yout, yout_expected);
  expect_near(sprintf('case %d eout', k), eout, eout_expected);
end

% Options and values may be columns or longer than needed.
[yout, eout] = deglitch((1:3)', [1; 10; 1], ones(3, 1), [0; 0; 1; 0; 9], [0; 0; 2; 9; 9]);
expect_near('column options', yout, ones(3, 1));

% e is read for as many elements as y has rows, whatever its shape.
[yout, eout] = checked_call('deglitch', 1, 5, 2, [0 0 0 0], []);
expect_near('one point', [yout, eout], [5, 2]);
[yout, eout] = checked_call('deglitch', (1:3)', [1; 10; 1], ones(1, 3), [0 0 1 0], [0 0 2]);
expect_near('row e', [yout, eout], [ones(3, 1), [1; sqrt(2) / 2; 1]]);

% Random spectra: retained points come back unchanged; a replaced value lies
% between the retained points around it.
rand('seed', 7);
ok = true;
for trial = 1:200
  n = 3 + floor(40 * rand());
  x = cumsum(0.1 + rand(n, 1));
  y = 10 + 5 * sin(x) + rand(n, 1);
  spikes = rand(n, 1) < 0.1;
  y(spikes) = 20 * y(spikes);
  e = 0.1 + rand(n, 1);
  [yout, eout] = deglitch(x, y, e, [0 0 1 1], [0 0 3 2]);
  kept = find(yout == y & eout == e);
  ok = ok && ~isempty(kept);
  for i = setdiff(1:n, kept)
    a = kept(find(kept < i, 1, 'last'));
    b = kept(find(kept > i, 1));
    if isempty(a)
      ok = ok && yout(i) == y(b);
    elseif isempty(b)
      ok = ok && yout(i) == y(a);
    else
      ok = ok && yout(i) >= min(y(a), y(b)) - 1e-9 && yout(i) <= max(y(a), y(b)) + 1e-9;
    end
  end
end
tally(ok, 'random spectra: retained unchanged, replacements between neighbours');
finish_tests();
