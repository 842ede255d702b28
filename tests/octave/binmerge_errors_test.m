% The argument checks of binmerge and the regrouping problems users can meet.
x = (0:5)';
y = (1:5)';
e = ones(5, 1);
cases = {
  % call as typed                                      expected text
  '[a, b, c] = binmerge(x, y, e, 0, 2)',                'Six inputs (x, y, e, xlo, dx, xhi) required.'
  '[a, b, c] = binmerge(x, y, e, 0, 2, 5, 1)',          'Six inputs (x, y, e, xlo, dx, xhi) required.'
  'binmerge(x, y, e, 0, 2, 5)',                         'Three outputs (xout, yout, eout) required.'
  '[a, b] = binmerge(x, y, e, 0, 2, 5)',                'Three outputs (xout, yout, eout) required.'
  '[a, b, c, d] = binmerge(x, y, e, 0, 2, 5)',          'Three outputs (xout, yout, eout) required.'
  '[a, b, c] = binmerge(''x'', y, e, 0, 2, 5)',         'Input #1 is not a numeric array.'
  '[a, b, c] = binmerge(x, y, e, 0, 2, {5})',           'Input #6 is not a numeric array.'
  '[a, b, c] = binmerge(single(x), y, e, ''a'', 2, 5)', 'Input #4 is not a numeric array.'
  '[a, b, c] = binmerge(single(x), y, e, 0, 2, 5)',     'Input #1 must be a real double array.'
  '[a, b, c] = binmerge(x, sparse(y), e, 0, 2, 5)',     'Input #2 must be a real double array.'
  '[a, b, c] = binmerge(x, y, e, int32(0), 2, 5)',      'Input #4 must be a real double array.'
  '[a, b, c] = binmerge(x, y, e, 0, 2 + 1i, 5)',        'Input #5 must be a real double array.'
  '[a, b, c] = binmerge(x, y, e(1:2), single(0), 2, 5)', 'Input #4 must be a real double array.'
  '[a, b, c] = binmerge(x, y, e(1:4), 0, 2, 5)',        'Input #3 must have at least 5 elements.'
  '[a, b, c] = binmerge(x, y, [], 0, 2, 5)',            'Input #3 must have at least 5 elements.'
  '[a, b, c] = binmerge(x, y, e, [], 2, 5)',            'Input #4 must have at least 1 elements.'
  '[a, b, c] = binmerge(x, y, e, 0, [], 5)',            'Input #5 must have at least 1 elements.'
  '[a, b, c] = binmerge(x, y, e, 0, 2, zeros(1, 0))',   'Input #6 must have at least 1 elements.'
  '[a, b, c] = binmerge(zeros(6, 0), y, e, 0, 2, 5)',   'Input #1 must have at least 6 elements.'
  % A y of no column is no spectrum: e must be no spectrum of as many rows.
  '[a, b, c] = binmerge(x, zeros(5, 0), e, 0, 2, 5)',   'Input #3 must be 5-by-0 (it is 5-by-1).'
  '[a, b, c] = binmerge(x, y, e(1:4), [], 2, 5)',       'Input #3 must have at least 5 elements.'
  % x and y are read by their row counts: rows end the call, before any length,
  % the hint naming the input at fault.
  '[a, b, c] = binmerge(x'', y'', e'', 0, 2, 5)',        'Input #1 must be a column vector (it is 1-by-6): pass x(:).'
  '[a, b, c] = binmerge(x, y'', [], 0, 2, 5)',          'Input #2 must be a column vector (it is 1-by-5): pass y(:).'
  '[a, b, c] = binmerge(x'', y, e, 0, 2, single(5))',   'Input #6 must be a real double array.'
  '[a, b, c] = binmerge(x, zeros(1, 0), e, 0, 2, 5)',   'Input #3 must be 1-by-0 (it is 5-by-1).'
};
for k = 1:rows(cases)
  expect_error(cases{k, 1}, cases{k, 2});
end

% Inputs that would give a wrong answer: x with a NaN or a fall, a limit or
% width that is NaN, e of another length than y, a limit or width of one column
% per spectrum, x too short for y (named as x). Nothing is printed.
ascending = @(i) sprintf('Input #1 must be in ascending order (element %d is NaN or below element %d).', i, i - 1);
refused = {
  % call as typed                                          expected text, identifier
  '[a, b, c] = binmerge((0:10)'', (1:10)'', ones(10, 1), NaN, 2, 10)', 'Input #4 must be a number (it is NaN).', 'notFinite'
  '[a, b, c] = binmerge(x, y, e, 0, NaN, 5)',                'Input #5 must be a number (it is NaN).', 'notFinite'
  '[a, b, c] = binmerge(x, y, e, 0, 2, [NaN; 5])',           'Input #6 must be a number (it is NaN).', 'notFinite'
  '[a, b, c] = binmerge(x, y, e, 0, 2, [NaN 5])',            'Input #6 must have 1 column (it has 2); every spectrum shares it.', 'notMatched'
  '[a, b, c] = binmerge(x, y, e, [0 1], 2, 5)',              'Input #4 must have 1 column (it has 2); every spectrum shares it.', 'notMatched'
  '[a, b, c] = binmerge((5:-1:0)'', y, e, 0, 2, 5)',          ascending(2), 'notAscending'
  '[a, b, c] = binmerge([0; 1; NaN; 3; 4; 5], y, e, 0, 2, 5)', ascending(3), 'notAscending'
  '[a, b, c] = binmerge(x, y, [e; 1], 0, 2, 5)',             'Input #3 must have 5 elements (it has 6).', 'notMatched'
  '[a, b, c] = binmerge(x, y, [e, e], 0, 2, 5)',             'Input #3 must have 5 elements (it has 10).', 'notMatched'
  '[a, b, c] = binmerge(x, NaN, [e; 1], NaN, 2, 5)',         'Input #3 must have 1 elements (it has 6).', 'notMatched'
  '[a, b, c] = binmerge(x, [y; 6], [e; 1], 0, 2, 5)',        'Input #1 must have at least 7 elements.', 'tooShort'
  '[a, b, c] = binmerge(1, 2, 1, 0, 2, 5)',                  'Input #1 must have at least 2 elements.', 'tooShort'
  '[a, b, c] = binmerge(zeros(0, 1), y, e, 0, 2, 5)',        'Input #1 must have at least 6 elements.', 'tooShort'
};
for k = 1:rows(refused)
  expect_printed(refused{k, 1}, {}, refused{k, 2});
  expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:binmerge:' refused{k, 3}]);
end
% Infinite limits and repeated boundaries are numbers in order.
[a, b, c] = checked_call('binmerge', [0; 1; 1; 2], [1; 2; 3], [1; 1; 1], -Inf, 1, Inf);
tally(isequal(a, [0; 1; 2]), 'infinite limits and a repeated boundary pass');

% Regrouping problems: the kernel's line in its 132-character buffer, then the
% status message.
status = ['Problems regrouping (IERR =   -100    )' blanks(41)];
buffer = @(message) [message blanks(132 - numel(message))];
problems = {
  % call as typed                                       printed line
  '[a, b, c] = binmerge(x, y, e, 5, 2, 0)',              'Check that XMIN < XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 2, 1, 2)',              'Check that XMIN < XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 0, -1, 5)',             'Check XMIN > 0 for logarithmic bins (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y(1:4), e(1:4), 0, 2, 5)',    'Check sizes of input histogram data arrays (regroup_1d_hist)'
  '[a, b, c] = binmerge([x; 6; 7], [y; 6], [e; 1], 0, 2, 5)', 'Check sizes of input histogram data arrays (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, zeros(0, 1), [], 0, 2, 5)',   'Check sizes of input histogram data arrays (regroup_1d_hist)'
  '[a, b, c] = binmerge(1, zeros(0, 1), [], 0, 2, 5)',   'Check length of input histogram bin boundaries array (regroup_1d_hist)'
  '[a, b, c] = binmerge(zeros(0, 1), zeros(0, 1), [], 0, 2, 5)', 'Check length of input histogram bin boundaries array (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 0.5, 2, 1.5)',          'No complete input bins in range XMIN to XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 6, 2, 9)',              'No complete input bins in range XMIN to XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 0.2, 1, 0.8)',          'No complete output bins in range XMIN to XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 0, 6, 5)',              'No complete output bins in range XMIN to XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge(x, y, e, 1, -9, 5)',             'No complete output bins in range XMIN to XMAX (regroup_1d_hist)'
  '[a, b, c] = binmerge([0; 1], 1, 1, 0.2, 0.1, 0.5)',    'No complete output bins in range XMIN to XMAX (regroup_1d_hist)'
};
for k = 1:rows(problems)
  expect_printed(problems{k, 1}, {buffer(problems{k, 2})}, status);
end

% A successful call prints nothing.
expect_printed('[a, b, c] = binmerge(x, y, e, 0, 2, 5)', {}, '');

% The status ends the call with its own identifier, and the next call works.
try
  evalc('[a, b, c] = binmerge(x, y, e, 5, 2, 0);');
  tally(false, 'a status failure returned');
catch err
  tally(strcmp(err.identifier, 'tofspec:binmerge:status'), 'identifier of a status failure');
end
[xout, yout, eout] = checked_call('binmerge', x, y, e, 0, 2, 5);
expect_near('works after a failed call', xout, [0; 2; 4]);

% e and the scalars are read for their elements only: a row e gives what the column gives.
[a, b, c] = checked_call('binmerge', x, y, e', 0, 2, 5);
tally(isequal({a, b, c}, {xout, yout, eout}), 'a row e gives what the column gives');
expect_identifier('[a, b, c] = binmerge(x'', y, e, 0, 2, 5)', 'tofspec:binmerge:notColumn');
finish_tests();
