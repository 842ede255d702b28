% The argument checks and status messages of deglitch as users meet them.
x = (1:4)';
y = [1; 100; 1; 1];
e = ones(4, 1);
o = [0 1 0 0];
v = [0 50];
cases = {
  % call as typed                                           expected text
  'deglitch(x, y, e, o)',                                    'Five inputs (x, y, e, options, values) required.'
  '[a, b] = deglitch(x, y, e, o, v, v)',                     'Five inputs (x, y, e, options, values) required.'
  'a = deglitch(x, y, e, o, v)',                             'Two outputs (yout, eout) required.'
  '[a, b, c] = deglitch(x, y, e, o, v)',                     'Two outputs (yout, eout) required.'
  'deglitch(x, y, e, o, v)',                                 'Two outputs (yout, eout) required.'
  '[a, b] = deglitch(''abcd'', y, e, o, {v})',               'Input #1 is not a numeric array.'
  '[a, b] = deglitch(x, y, e, ''1100'', v)',                 'Input #4 is not a numeric array.'
  '[a, b] = deglitch(x, y, e, o, {v})',                      'Input #5 is not a numeric array.'
  '[a, b] = deglitch(x, y, e, o, single(v))',                'Input #5 must be a real double array.'
  '[a, b] = deglitch(x, y, e, int8(o), single(v))',          'Input #4 must be a real double array.'
  '[a, b] = deglitch(x, y + 1i, e, o, v)',                   'Input #2 must be a real double array.'
  '[a, b] = deglitch(x, y, sparse(e), o, v)',                'Input #3 must be a real double array.'
  % Lengths, in input order: x, y, e, then options, the selector, then values.
  '[a, b] = deglitch(x(1:2), y, e, o, v)',                   'Input #1 must have at least 5 elements.'
  '[a, b] = deglitch(zeros(4, 0), y, e, o, v)',              'Input #1 must have at least 4 elements.'
  '[a, b] = deglitch(x, zeros(4, 0), e, o, v)',              'Input #3 must be 4-by-0 (it is 4-by-1).'
  '[a, b] = deglitch(x, y, e(1:3), [0 0 0], [])',            'Input #3 must have at least 4 elements.'
  '[a, b] = deglitch(x, y, e, [0 0 0], [])',                 'Input #4 must have at least 4 elements.'
  '[a, b] = deglitch(x, y, e, [2 0 0], [])',                 'Input #4 must have at least 4 elements.'
  '[a, b] = deglitch(x, y, e, [2 0 0 0], [])',               'Options must combine to a selector from 0 to 15.'
  '[a, b] = deglitch(x, y, e, [0 0 0 -1], [])',              'Options must combine to a selector from 0 to 15.'
  '[a, b] = deglitch(x, y, e, [0 0 NaN 0], [])',             'Options must combine to a selector from 0 to 15.'
  '[a, b] = deglitch(x, y, e, [1 1 1 Inf], [])',             'Options must combine to a selector from 0 to 15.'
  '[a, b] = deglitch(x, zeros(0, 1), e, [2 0 0 0], [])',     'Options must combine to a selector from 0 to 15.'
  '[a, b] = deglitch(x, y, e, [1 0 0 0], [])',               'Input #5 must have at least 1 elements.'
  '[a, b] = deglitch(x, y, e, [0 1 0 0], [0])',              'Input #5 must have at least 2 elements.'
  '[a, b] = deglitch(x, y, e, [1 1 1 0], [0 50])',           'Input #5 must have at least 3 elements.'
  '[a, b] = deglitch(x, y, e, [0 0 0 1], [0 0 2])',          'Input #5 must have at least 4 elements.'
  % x and y are read by their row counts: rows end the call, after the classes
  % and before any length, the hint naming the input at fault; options and
  % values are read for their elements.
  '[a, b] = deglitch(x'', y'', e'', o, v)',                   'Input #1 must be a column vector (it is 1-by-4): pass x(:).'
  '[a, b] = deglitch(x, y'', e(1:2), [0 0], v)',             'Input #2 must be a column vector (it is 1-by-4): pass y(:).'
  '[a, b] = deglitch(1:3, [], [], [0 0 0], [])',             'Input #1 must be a column vector (it is 1-by-3): pass x(:).'
  '[a, b] = deglitch(x'', y, e, o, single(v))',              'Input #5 must be a real double array.'
  % A y of no column is no spectrum: e must be no spectrum of as many rows.
  '[a, b] = deglitch(x, zeros(1, 0), e, o, v)',              'Input #3 must be 1-by-0 (it is 4-by-1).'
};
for k = 1:rows(cases)
  expect_error(cases{k, 1}, cases{k, 2});
end

% Inputs that would give a wrong answer: x of another length than the values
% (or their boundaries) or of several columns beside one spectrum, e of another
% length than y, a NaN abscissa, options or values of one column per spectrum;
% after the checks of options and values. x may descend, and options and values
% may be a column.
refused = {
  % call as typed                                         expected text, identifier
  '[a, b] = deglitch((1:11)'', y, e, o, v)',              'Input #1 must have 5 elements (it has 11).', 'notMatched'
  '[a, b] = deglitch(x, y, [e; 1], o, v)',                'Input #3 must have 4 elements (it has 5).', 'notMatched'
  '[a, b] = deglitch([x, x], y, e, o, v)',                'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  '[a, b] = deglitch(x, y, e, [o; o], v)',                'Input #4 must have 1 column (it has 4); every spectrum shares it.', 'notMatched'
  '[a, b] = deglitch(x, y, e, o, [v; v])',                'Input #5 must have 1 column (it has 2); every spectrum shares it.', 'notMatched'
  '[a, b] = deglitch([1; 2; NaN; 4], y, e, o, v)',        'Input #1 must hold no NaN (element 3 is NaN).', 'notFinite'
  '[a, b] = deglitch((1:11)'', y, e, o, 50)',             'Input #5 must have at least 2 elements.', 'tooShort'
  '[a, b] = deglitch((1:11)'', y, e, [2 0 0 0], v)',      'Options must combine to a selector from 0 to 15.', 'options'
};
for k = 1:rows(refused)
  expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:deglitch:' refused{k, 3}]);
end
[a, b] = checked_call('deglitch', flipud(x), y, e, o, v);
tally(isequal(size([a, b]), [4 2]), 'descending x passes');
[a1, b1] = checked_call('deglitch', x, y, e, o', v');
[a, b] = deglitch(x, y, e, o, v);
tally(isequal([a1, b1], [a, b]), 'options and values as columns give what rows give');

% Every point removed ends the call with the status message, padded to 80.
status = @(value) sprintf('%-80s', sprintf('All data removed by UNSPIKE (IERR = %6d    )', value));
expect_printed('[a, b] = deglitch(x, y, e, [1 0 0 0], 1000)', {}, status(4));
expect_printed('[a, b] = deglitch(x, y, e, [1 1 0 0], [5 2])', {}, status(4));
expect_printed('[a, b] = deglitch((0:4)'', y, e, [0 1 1 1], [0 0.5 2 3])', {}, status(4));
expect_printed('[a, b] = deglitch(zeros(0, 1), zeros(0, 1), [], [0 0 0 0], [])', {}, status(0));
expect_printed('[a, b] = deglitch(zeros(3, 0), zeros(0, 1), [], [0 0 0 0], [])', {}, status(0));
expect_printed('[a, b] = deglitch(x, [], [], [1 1 1 1], [0 1 2 3])', {}, status(0));
expect_printed('[a, b] = deglitch(1, 5, 2, [1 0 0 0], 6)', {}, status(1));
tally(numel(status(4)) == 80, 'status message has 80 characters');
% Removing all but one point is a result.
expect_printed('[a, b] = deglitch(x, y, e, [1 0 0 0], 100)', {}, '');
tally(isequal(a, 100 * ones(4, 1)) && isequal(b, ones(4, 1)), 'one point left fills all');

try
  [a, b] = deglitch(x, y, e, [2 0 0 0], v);
catch err
  tally(strcmp(err.identifier, 'tofspec:deglitch:options'), 'identifier of a selector error');
end
try
  [a, b] = deglitch(x, y, e, [1 0 0 0], 1000);
catch err
  tally(strcmp(err.identifier, 'tofspec:deglitch:status'), 'identifier of all data removed');
end
expect_identifier('[a, b] = deglitch(x, y'', e, o, v)', 'tofspec:deglitch:notColumn');

% After a refused call the next good one works, and nothing is printed.
expect_error('[a, b] = deglitch(x, y, e, [1 0 0 0], 1000)', status(4));
[a, b] = checked_call('deglitch', x, y, e, o, v);
expect_near('works after a refused call', [a, b], [ones(4, 1), [1; sqrt(2) / 2; 1; 1]]);
expect_printed('[a, b] = deglitch(x, y, e, o, v)', {}, '');
finish_tests();
