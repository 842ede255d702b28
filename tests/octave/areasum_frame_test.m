% The argument checks of areasum as users meet them.
x = (0:4)';
y = (1:5)';
e = ones(5, 1);
cases = {
  % call as typed                                  expected text
  '[a, b] = areasum(x, y, e, 0)',                    'Five inputs (x, y, e, xlo, xhi) required.'
  '[a, b] = areasum(x, y, e, 0, 1, 2)',              'Five inputs (x, y, e, xlo, xhi) required.'
  'areasum(x, y, e, 0, 1)',                          'Two outputs (ans, err) required.'
  'a = areasum(x, y, e, 0, 1)',                      'Two outputs (ans, err) required.'
  '[a, b, c] = areasum(x, y, e, 0, 1)',              'Two outputs (ans, err) required.'
  '[a, b] = areasum(''x'', y, e, 0, {1})',           'Input #1 is not a numeric array.'
  '[a, b] = areasum(x, y, e, ''0'', 1)',             'Input #4 is not a numeric array.'
  '[a, b] = areasum(x, y, e, 0, true)',              'Input #5 is not a numeric array.'
  '[a, b] = areasum(x, y, e, single(0), 1)',         'Input #4 must be a real double array.'
  '[a, b] = areasum(x, y, e, 0, 1 + 1i)',            'Input #5 must be a real double array.'
  '[a, b] = areasum(x, int32(y), e, 0, 1)',          'Input #2 must be a real double array.'
  '[a, b] = areasum(x, y, sparse(e), 0, 1)',         'Input #3 must be a real double array.'
  '[a, b] = areasum(x, y, e(1:4), 0, 1)',            'Input #3 must have at least 5 elements.'
  '[a, b] = areasum(x, y(1:4), e(1:3), 0, 1)',       'Input #3 must have at least 4 elements.'
  '[a, b] = areasum(zeros(5, 0), y, e, 0, 1)',       'Input #1 must have at least 5 elements.'
  % A y of no column is no spectrum: e must be no spectrum of as many rows.
  '[a, b] = areasum(x, zeros(4, 0), e, 0, 1)',       'Input #3 must be 4-by-0 (it is 5-by-1).'
  % x and y are read by their row counts: rows end the call, x named first,
  % the hint naming the input at fault.
  '[a, b] = areasum(x'', y'', e'', 0, 1)',           'Input #1 must be a column vector (it is 1-by-5): pass x(:).'
  '[a, b] = areasum(x, y'', e, 0, 1)',               'Input #2 must be a column vector (it is 1-by-5): pass y(:).'
  '[a, b] = areasum(x'', y, e(1:2), 0, 1)',          'Input #1 must be a column vector (it is 1-by-5): pass x(:).'
  '[a, b] = areasum(x, y, single(e), 0, 1:2)',       'Input #3 must be a real double array.'
  '[a, b] = areasum(zeros(1, 0), y, e, 0, 1)',       'Input #1 must have at least 1 elements.'
};
for k = 1:rows(cases)
  expect_error(cases{k, 1}, cases{k, 2});
end

% Inputs that would give a wrong answer: x with a NaN or a fall, a NaN limit, e
% of another length than y. Infinite limits and repeated abscissae pass.
ascending = @(i) sprintf('Input #1 must be in ascending order (element %d is NaN or below element %d).', i, i - 1);
refused = {
  % call as typed                                        expected text, identifier
  '[a, b] = areasum(NaN(11, 1), (1:10)'', ones(10, 1), 1, 9)', ascending(1), 'notAscending'
  '[a, b] = areasum((10:-1:0)'', ones(10, 1), ones(10, 1), 2, 5)', ascending(2), 'notAscending'
  '[a, b] = areasum([0; 1; 2; 3; NaN], y, e, 0, 1)',      ascending(5), 'notAscending'
  '[a, b] = areasum(x, y, e, NaN, 1)',                    'Input #4 must be a number (it is NaN).', 'notFinite'
  '[a, b] = areasum(x, y, e, [], NaN)',                   'Input #5 must be a number (it is NaN).', 'notFinite'
  % Beside one spectrum a limit has one element: more are the limits of as many spectra.
  '[a, b] = areasum(x, y, e, [], [NaN 1])',               'Input #5 must have 1 element (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  '[a, b] = areasum(x, y, e, [0.5 9 9], 3.5)',            'Input #4 must have 1 element (it has 3); for 3 spectra, give y and e 3 columns.', 'notMatched'
  '[a, b] = areasum(x, y, e, 0.5, [3.5; -9])',            'Input #5 must have 1 element (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  % Nor is x a matrix beside one spectrum: reading its first column would drop the rest.
  '[a, b] = areasum([0 5; 1 6], 2, 1, [], [])',           'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  '[a, b] = areasum(x, y, [e; 1], 0, 1)',                 'Input #3 must have 5 elements (it has 6).', 'notMatched'
  '[a, b] = areasum(x, 2, [1 1], 0, 1)',                  'Input #3 must have 1 elements (it has 2).', 'notMatched'
};
for k = 1:rows(refused)
  expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:areasum:' refused{k, 3}]);
end
[a, b] = checked_call('areasum', [0; 1; 1; 2], [1; 2; 3], [1; 1; 1], -Inf, Inf);
expect_near('infinite limits over a repeated boundary', [a, b], [4, sqrt(2)]);

% An empty limit leaves the integral open to that end of the data.
hx = (0:4)';
hy = (1:4)';
he = ones(4, 1);
[a, b] = checked_call('areasum', hx, hy, he, [], 2.5);
expect_near('empty xlo runs from the first boundary', [a, b], [4.5, 1.5]);
[a, b] = checked_call('areasum', hx, hy, he, 3.5, zeros(1, 0));
expect_near('empty xhi runs to the last boundary', [a, b], [2, 0.5]);
[a, b] = checked_call('areasum', x, y, e, zeros(0, 3), []);
expect_near('both empty integrate the whole data', [a, b], [12, sqrt(14) / 2]);

% A limit of several elements is one per spectrum, as a row or a column.
[a, b] = checked_call('areasum', x, [y y], [e e], [0.5 1.5], [3.5; 3.5]);
expect_near('a limit per spectrum', [a; b], [9, 7; sqrt(41) / 4, sqrt(25) / 4]);

% A matrix x is one column of boundaries per spectrum: 0 1 2, then 5 6 8.
[a, b] = checked_call('areasum', [0 5; 1 6; 2 8], [2 3; 1 1], ones(2), [], []);
expect_near('matrix x read by columns', [a; b], [3, 5; sqrt(2), sqrt(5)]);

% A row x ends the call before the kernel prints anything; e, read for its
% elements only, may be a row.
expect_printed('[a, b] = areasum(x'', y'', e'', 0, 1)', {}, ...
               'Input #1 must be a column vector (it is 1-by-5): pass x(:).');
[a, b] = checked_call('areasum', x, y, e', 0, 1);
[a1, b1] = areasum(x, y, e, 0, 1);
tally(isequal([a, b], [a1, b1]), 'a row e gives what the column gives');

% One point is too few.
status = sprintf('%-80s', 'Problems integrating (IERR =   -100    )');
expect_printed('[a, b] = areasum(1, 2, 1, 0, 1)', ...
  {'Must have at least two data points to perform integration (integrate_1d_points)'}, ...
  status);

% After a call that ended with the status message the next good one works.
[a, b] = checked_call('areasum', x, y, e, 0.5, 3.5);
expect_near('works after a failed call', [a, b], [9, sqrt(41) / 4]);

ids = {'', '', ''};
try
  evalc('[a, b] = areasum(x, y, e, 2, 1);');
catch err
  ids{1} = err.identifier;
end
try
  [a, b] = areasum(x, y, e(1:2), 2, 1);
catch err
  ids{2} = err.identifier;
end
tally(strcmp(ids{1}, 'tofspec:areasum:status'), 'identifier of a kernel failure');
tally(strcmp(ids{2}, 'tofspec:areasum:tooShort'), 'identifier of a short e');
try
  [a, b] = areasum(x, y', e, 2, 1);
catch err
  ids{3} = err.identifier;
end
tally(strcmp(ids{3}, 'tofspec:areasum:notColumn'), 'identifier of a row y');

% x out of order anywhere, before the limits, between them or after them, ends
% the call with its first offending element, whatever else is wrong, and
% nothing printed: not even the lines that limits beyond the data would give.
% Histogram data (21 boundaries) and point data (the first 20).
function v = changed(v, at, values)
  v(at) = values;
end
bx = (0:20)';
order = {
  % positions changed, their values, limits          first offender
  3,        0.5,           '5.5, 14.5',             3
  10,       7.5,           '5.5, 14.5',             10
  19,       16,            '5.5, 14.5',             19
  1,        NaN,           '5.5, 14.5',             1
  2,        NaN,           '5.5, 14.5',             2
  11,       NaN,           '5.5, 14.5',             11
  20,       NaN,           '5.5, 14.5',             20
  [3 10],   [0.5 7.5],     '5.5, 14.5',             3
  [10 19],  [7.5 16],      '5.5, 14.5',             10
  [9 12],   [6.5 NaN],     '5.5, 14.5',             9
  7,        4.5,           '5.5, 14.5',             7
  16,       13.5,          '5.5, 14.5',             16
  10,       7.5,           '[], []',                10
  10,       7.5,           '-1, 30',                10
  19,       16,            '30, 40',                19
  3,        0.5,           '-5, -1',                3
  10,       7.5,           '9, 8',                  10
};
for k = 1:rows(order)
  [at, values, limits, first] = order{k, :};
  for nx = [21 20]
    call = sprintf('[a, b] = areasum(changed(bx, [%s], [%s])(1:%d), ones(20, 1), ones(20, 1), %s)', ...
                   num2str(at), num2str(values), nx, limits);
    expect_printed(call, {}, ascending(first));
    expect_identifier(call, 'tofspec:areasum:notAscending');
  end
end
% x of another length than y and x, out of order: the order is named first.
expect_printed('[a, b] = areasum(changed(bx, 10, 7.5), ones(17, 1), ones(17, 1), 5.5, 14.5)', ...
               {}, ascending(10));
% A NaN limit comes after x's order, and x in order after a NaN limit.
expect_refusal('[a, b] = areasum(changed(bx, 19, 16), ones(20, 1), ones(20, 1), NaN, 14.5)', ...
               ascending(19), 'tofspec:areasum:notAscending');
expect_refusal('[a, b] = areasum(bx, ones(20, 1), ones(20, 1), 5.5, NaN)', ...
               'Input #5 must be a number (it is NaN).', 'tofspec:areasum:notFinite');
% Spectra: the first whose own x is out of order ends the call; an x shared by
% all is named for the first spectrum.
BX = repmat(bx, 1, 4);
BX(12, 3) = NaN;
BX(4, 4) = 0;
expect_refusal('[a, b] = areasum(BX, ones(20, 4), ones(20, 4), 5.5, 14.5)', ...
               ['Spectrum 3: ' ascending(12)], 'tofspec:areasum:notAscending');
expect_refusal('[a, b] = areasum(BX(1:20, :), ones(20, 4), ones(20, 4), [5.5; 1; 3; 2], 14.5)', ...
               ['Spectrum 3: ' ascending(12)], 'tofspec:areasum:notAscending');
expect_refusal('[a, b] = areasum(changed(bx, 19, 16), ones(20, 4), ones(20, 4), [5.5; 1; 3; 2], 14.5)', ...
               ['Spectrum 1: ' ascending(19)], 'tofspec:areasum:notAscending');
finish_tests();
