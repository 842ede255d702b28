% The argument checks of gradone and gradtwo as users meet them.
x = (1:4)';
y = [1; 4; 9; 16];
e = ones(4, 1);
for fn = {'gradone', 'gradtwo'}
  f = fn{1};
  cases = {
    % call as typed                                expected text
    [f '(x, y)'],                                    'Three inputs (x, y, e) required.'
    ['[a, b] = ' f '(x, y, e, e)'],                  'Three inputs (x, y, e) required.'
    ['a = ' f '(x, y, e)'],                          'Two outputs (yd, ed) required.'
    ['[a, b, c] = ' f '(x, y, e)'],                  'Two outputs (yd, ed) required.'
    [f '(x, y, e)'],                                 'Two outputs (yd, ed) required.'
    ['[a, b] = ' f '(''abcd'', y, e)'],              'Input #1 is not a numeric array.'
    ['[a, b] = ' f '({1}, ''y'', e)'],               'Input #1 is not a numeric array.'
    ['[a, b] = ' f '(x, y, {e})'],                   'Input #3 is not a numeric array.'
    ['[a, b] = ' f '(x, y, true(4, 1))'],            'Input #3 is not a numeric array.'
    ['[a, b] = ' f '(single(x), y, e)'],             'Input #1 must be a real double array.'
    ['[a, b] = ' f '(x, int32(y), single(e))'],      'Input #2 must be a real double array.'
    ['[a, b] = ' f '(x, y, e + 1i)'],                'Input #3 must be a real double array.'
    ['[a, b] = ' f '(x, sparse(y), e)'],             'Input #2 must be a real double array.'
    ['[a, b] = ' f '(x, y, e(1:3))'],                'Input #3 must have at least 4 elements.'
    ['[a, b] = ' f '(x(1:2), y, e)'],                'Input #1 must have at least 5 elements.'
    ['[a, b] = ' f '([], y, e)'],                    'Input #1 must have at least 5 elements.'
    ['[a, b] = ' f '(zeros(4, 0), y, e)'],           'Input #1 must have at least 4 elements.'
    % A y of no column is no spectrum: e must be no spectrum of as many rows.
    ['[a, b] = ' f '(x, zeros(4, 0), e)'],           'Input #3 must be 4-by-0 (it is 4-by-1).'
    % x and y are read by their row counts: rows end the call, after the classes
    % and before any length (with an empty y too), the hint naming the input at
    % fault.
    ['[a, b] = ' f '(x'', y'', e'')'],                  'Input #1 must be a column vector (it is 1-by-4): pass x(:).'
    ['[a, b] = ' f '(x, y'', [])'],                     'Input #2 must be a column vector (it is 1-by-4): pass y(:).'
    ['[a, b] = ' f '(linspace(0, 1, 100), y, e)'],   'Input #1 must be a column vector (it is 1-by-100): pass x(:).'
    ['[a, b] = ' f '(1:7, [], [])'],                 'Input #1 must be a column vector (it is 1-by-7): pass x(:).'
    ['[a, b] = ' f '(ones(1, 1, 11), y, e)'],        'Input #1 must be a column vector (it is 1-by-1-by-11): pass x(:).'
    ['[a, b] = ' f '(x'', y, single(e))'],            'Input #3 must be a real double array.'
    ['[a, b] = ' f '(zeros(1, 0), y, e)'],           'Input #1 must have at least 5 elements.'
  };
  for k = 1:rows(cases)
    expect_error(cases{k, 1}, cases{k, 2});
  end

  % Inputs that would give a wrong answer: x of another length than the values
  % (or their boundaries) or of several columns beside one spectrum, e of
  % another length than y, a NaN abscissa.
  refused = {
    % call as typed                                  expected text, identifier
    ['[a, b] = ' f '((1:11)'', [1; 4; 9], ones(3, 1))'], 'Input #1 must have 4 elements (it has 11).', 'notMatched'
    ['[a, b] = ' f '([0 2 4; 1 3 5], [1; 2; 5], e(1:3))'], 'Input #1 must have 1 column (it has 3); for 3 spectra, give y and e 3 columns.', 'notMatched'
    ['[a, b] = ' f '([0 2; 1 3], [1; 2; 5], e(1:3))'],  'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
    ['[a, b] = ' f '([x; 5; 6], y, e)'],               'Input #1 must have 5 elements (it has 6).', 'notMatched'
    ['[a, b] = ' f '(x, y, [e; 1])'],                  'Input #3 must have 4 elements (it has 5).', 'notMatched'
    ['[a, b] = ' f '(1, 4, [1 2])'],                   'Input #3 must have 1 elements (it has 2).', 'notMatched'
    ['[a, b] = ' f '(x, zeros(0, 1), e)'],             'Input #3 must have 0 elements (it has 4).', 'notMatched'
    ['[a, b] = ' f '([1; NaN; 3; 4], y, e)'],          'Input #1 must hold no NaN (element 2 is NaN).', 'notFinite'
    ['[a, b] = ' f '([0; 1; 2; 3; NaN], y, e)'],       'Input #1 must hold no NaN (element 5 is NaN).', 'notFinite'
    ['[a, b] = ' f '([NaN; 3; 2; 1], y, e)'],          'Input #1 must hold no NaN (element 1 is NaN).', 'notFinite'
  };
  for k = 1:rows(refused)
    expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:' f ':' refused{k, 3}]);
  end

  % A NaN anywhere in x ends the call with the first one, nothing printed:
  % 30 points, or 30 bins of 31 boundaries; x may descend.
  nan_at = @(i) sprintf('Input #1 must hold no NaN (element %d is NaN).', i);
  for nx = [30 31]
    for at = {1, 2, 9, 16, 29, 30, [5 20], [12 11], nx}
      xn = (nx:-1:1)';
      xn(at{1}) = NaN;
      call = sprintf('[a, b] = %s(xn, ones(30, 1), ones(30, 1))', f);
      expect_printed(call, {}, nan_at(min(at{1})));
      expect_identifier(call, ['tofspec:' f ':notFinite']);
    end
  end
  % Before an e longer than y; then spectra, each of its own x or all of one.
  xn = (1:31)';
  xn(17) = NaN;
  expect_refusal(sprintf('[a, b] = %s(xn, ones(30, 1), ones(31, 1))', f), nan_at(17), ...
                 ['tofspec:' f ':notFinite']);
  XN = repmat((1:31)', 1, 5);
  XN(3, 4) = NaN;
  XN(20, 5) = NaN;
  expect_refusal(sprintf('[a, b] = %s(XN, ones(30, 5), ones(30, 5))', f), ...
                 ['Spectrum 4: ' nan_at(3)], ['tofspec:' f ':notFinite']);
  expect_refusal(sprintf('[a, b] = %s(XN(1:30, :), ones(30, 5), ones(30, 5))', f), ...
                 ['Spectrum 4: ' nan_at(3)], ['tofspec:' f ':notFinite']);
  expect_refusal(sprintf('[a, b] = %s(xn, ones(30, 5), ones(30, 5))', f), ...
                 ['Spectrum 1: ' nan_at(17)], ['tofspec:' f ':notFinite']);

  % A scalar is one point, derivative 0; e is read for its elements only.
  [yd, ed] = checked_call(f, 1, 4, 1);
  expect_near([f ' one point'], [yd, ed], [0, 0]);
  [yd, ed] = checked_call(f, x, y, e');
  [yd_column, ed_column] = feval(f, x, y, e);
  tally(isequal([yd, ed], [yd_column, ed_column]), [f ' row e gives what the column gives']);
  expect_identifier(['[a, b] = ' f '(x, y'', e)'], ['tofspec:' f ':notColumn']);

  % A matrix x beside as many spectra is read by columns, one x each; x may
  % descend, and may reach infinities.
  [yd, ed] = checked_call(f, [0 4; 1 3; 2 2; 3 1], [1 1; 2 2; 5 5], ones(3, 2));
  [yd_column, ed_column] = feval(f, [0; 1; 2; 3], [1; 2; 5], [1; 1; 1]);
  [yd_down, ed_down] = feval(f, [4; 3; 2; 1], [1; 2; 5], [1; 1; 1]);
  expect_near([f ' matrix x read by columns'], [yd, ed], [yd_column, yd_down, ed_column, ed_down]);
  [yd, ed] = checked_call(f, [4; 3; 2; 1], y, e);
  [yd, ed] = checked_call(f, [-Inf; 1; 2; Inf], y, e);

  % Empty y: two 0-by-1 outputs, whatever x is.
  for xe = {(1:7)', zeros(1, 0), zeros(3, 0)}
    [yd, ed] = checked_call(f, xe{1}, zeros(0, 1), []);
    tally(isequal(size(yd), [0 1]) && isequal(size(ed), [0 1]), ...
          sprintf('%s empty y beside a %d-by-%d x', f, rows(xe{1}), columns(xe{1})));
  end

  % After a refused call the next good one works.
  expect_error(['[a, b] = ' f '(x, y, e(1:2))'], 'Input #3 must have at least 4 elements.');
  [yd, ed] = checked_call(f, x, y, e);
  tally(numel(yd) == 4 && numel(ed) == 4, [f ' works after a refused call']);

  expect_printed(['[a, b] = ' f '(x, y, e)'], {}, '');
end

try
  [a, b] = gradone(1);
catch err
  tally(strcmp(err.identifier, 'tofspec:gradone:nargin'), 'identifier of a count error');
end
finish_tests();
