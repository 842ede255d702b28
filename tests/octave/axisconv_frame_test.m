% The argument checks of axisconv as users meet them.
x = (1000:1000:5000)';
y = ones(4, 1);
e = ones(4, 1);
% The eleven inputs as typed, with one of them replaced.
inputs = {'x', 'y', 'e', '''t''', '0', '0', '10', '4', '0.5', '0', '''lam'''};
call = @(outs, args) sprintf('%saxisconv(%s)', outs, strjoin(args, ', '));
with = @(k, text) [inputs(1:k - 1), {text}, inputs(k + 1:end)];
three = '[a, b, c] = ';

cases = {
  % call as typed                               expected text
  call(three, inputs(1:3)),                     '11 inputs (x, y, e, units_in, ..., units_out) required.'
  call(three, inputs(1:10)),                    '11 inputs (x, y, e, units_in, ..., units_out) required.'
  call(three, [inputs, {'1'}]),                 '11 inputs (x, y, e, units_in, ..., units_out) required.'
  call('[a, b] = ', inputs),                    'Three outputs required.'
  call('a = ', inputs),                         'Three outputs required.'
  call('', inputs),                             'Three outputs required.'
  call('[a, b, c, d] = ', inputs),              'Three outputs required.'
  call(three, with(1, '''abcd''')),             'Input #1 is not a numeric array.'
  call(three, with(2, '{y}')),                  'Input #2 is not a numeric array.'
  call(three, with(3, 'true(4, 1)')),           'Input #3 is not a numeric array.'
  call(three, with(4, '1')),                    'Input #4 is not a character string.'
  call(three, with(4, '{''t''}')),              'Input #4 is not a character string.'
  call(three, with(11, '3')),                   'Input #11 is not a character string.'
  call(three, with(11, '{''lam''}')),           'Input #11 is not a character string.'
  % Counts come before kinds, and the first failing input is the one named.
  call(three, with(1, '{x}')(1:3)),             '11 inputs (x, y, e, units_in, ..., units_out) required.'
  call(three, [{'{x}'}, with(4, '4')(2:end)]),  'Input #1 is not a numeric array.'
  call(three, [inputs(1), {'''y'''}, with(4, '4')(3:end)]), 'Input #2 is not a numeric array.'
  % Kinds of every input come before classes.
  call(three, [{'single(x)'}, with(11, '7')(2:end)]), 'Input #11 is not a character string.'
  call(three, with(1, 'single(x)')),            'Input #1 must be a real double array.'
  call(three, with(5, 'int32(0)')),             'Input #5 must be a real double array.'
  call(three, with(6, '1i')),                   'Input #6 must be a real double array.'
  call(three, with(10, 'sparse(0)')),           'Input #10 must be a real double array.'
  call(three, with(2, 'y(1:3)')),               'Input #2 must have at least 4 elements.'
  call(three, with(3, 'e(1:2)')),               'Input #3 must have at least 4 elements.'
  call(three, with(1, 'zeros(5, 0)')),          'Input #1 must have at least 5 elements.'
  call(three, [with(2, 'y(1:3)')(1:2), with(3, 'e(1:2)')(3:end)]), 'Input #2 must have at least 4 elements.'
  % x is read by its row count: a row ends the call, after the classes, before the lengths.
  call(three, with(1, 'x''')),                  'Input #1 must be a column vector (it is 1-by-5): pass x(:).'
  call(three, [with(1, 'x''')(1:2), with(3, '[]')(3:end)]), 'Input #1 must be a column vector (it is 1-by-5): pass x(:).'
  call(three, [with(1, 'x''')(1:9), with(10, 'single(0)')(10:end)]), 'Input #10 must be a real double array.'
  call(three, with(1, 'zeros(1, 0)')),          'Input #1 must have at least 1 elements.'
};
for k = 5:10
  cases(end + 1, :) = {call(three, with(k, '''a''')), sprintf('Input #%d is not a numeric array.', k)};
  cases(end + 1, :) = {call(three, with(k, '[]')), sprintf('Input #%d must have at least 1 elements.', k)};
end
% Each ends the call with its text and prints nothing.
for k = 1:rows(cases)
  expect_printed(cases{k, 1}, {}, cases{k, 2});
end

% Inputs that would give a wrong answer: x that falls or holds a NaN where it is
% converted, y and e of another length than the bins of x. Nothing is printed.
ascending = @(i) sprintf('Input #1 must be in ascending order (element %d is NaN or below element %d).', i, i - 1);
refused = {
  % call as typed                                              expected text, identifier
  '[a, b, c] = axisconv([2000; 1000; -500; -1000], [1; 2; 3], [1; 1; 1], ''t'', 0, 0, 10, 4, 0.5, 0, ''lam'')', ascending(2), 'notAscending'
  '[a, b, c] = axisconv([1000; NaN; 3000], [1; 2], [1; 1], ''t'', 0, 0, 10, 4, 0.5, 0, ''LAM'')', ascending(2), 'notAscending'
  '[a, b, c] = axisconv([NaN; 1; 2], [1; 2], [1; 1], ''q'', 1, 0, 10, 4, 0.8, 20, ''sq'')', ascending(1), 'notAscending'
  call(three, with(2, '[y; 1]')),                                'Input #2 must have 4 elements (it has 5).', 'notMatched'
  call(three, with(3, '[e, e]')),                                'Input #3 must have 4 elements (it has 8).', 'notMatched'
  '[a, b, c] = axisconv([], [], 1, ''t'', 0, 0, 10, 4, 0.5, 0, ''t'')', 'Input #3 must have 0 elements (it has 1).', 'notMatched'
  % Beside one spectrum a parameter has one element, and emode, shared by all
  % spectra, is never a row of several.
  call(three, with(6, '[0, 7]')),                                'Input #6 must have 1 element (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  call(three, with(7, '[10; -1]')),                              'Input #7 must have 1 element (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  call(three, with(5, '[0 9]')),                                 'Input #5 must have 1 column (it has 2); every spectrum shares it.', 'notMatched'
  % A row y is refused as a row, named as y.
  call(three, [with(2, 'y''')(1:2), with(3, 'e''')(3:end)]),     'Input #2 must be a column vector (it is 1-by-4): pass y(:).', 'notColumn'
};
for k = 1:rows(refused)
  expect_printed(refused{k, 1}, {}, refused{k, 2});
  expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:axisconv:' refused{k, 3}]);
end
% The same unit in and out gives the spectrum back as it stands, in any order.
[a, b, c] = checked_call('axisconv', [3; 1; NaN], [5; 6], [1; 2], 't', 0, 0, 10, 4, 0.5, 0, 'T');
tally(isequaln({a, b, c}, {[3; 1; NaN], [5; 6], [1; 2]}), 'same unit: any order passes');
% An unknown unit is reported as before, whatever the order of x.
expect_printed('[a, b, c] = axisconv([3; 1; 2], [5; 6], [1; 2], ''x'', 0, 0, 10, 4, 0.5, 0, ''t'')', ...
               {'ERROR: Check validity of input and/or output units for units conversion'}, ...
               sprintf('%-80s', 'Problems with input pars (IERR =   -100)'));

% Only the first element of a column emode is read.
[a, b, c] = checked_call('axisconv', x, y, e, 't', [0; 9], 0, 10, 4, 0.5, 0, 'lam');
[a1, b1, c1] = axisconv(x, y, e, 't', 0, 0, 10, 4, 0.5, 0, 'lam');
tally(isequal({a, b, c}, {a1, b1, c1}), 'emode is read for its first element');

% A scalar x is one boundary.
[a, b, c] = checked_call('axisconv', 1000, [], [], 't', 0, 0, 10, 4, 0.5, 0, 't');
tally(isequal(a, 1000) && isequal(size(b), [0 1]) && isequal(size(c), [0 1]), ...
      'scalar x is one boundary');

% After a refused call the next good one works.
expect_error(call(three, with(4, '1')), 'Input #4 is not a character string.');
[a, b, c] = axisconv(x, y, e, 't', 0, 0, 10, 4, 0.5, 0, 'lam');
tally(numel(a) == 5 && numel(b) == 4 && numel(c) == 4, 'works after a refused call');

try
  [a, b, c] = axisconv(x, y, e, 1, 0, 0, 10, 4, 0.5, 0, 'lam');
catch err
  tally(strcmp(err.identifier, 'tofspec:axisconv:notChar'), 'identifier of a kind error');
end
printed = evalc('try, [a, b, c] = axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0.5, 0, ''w''); catch err, end');
tally(strcmp(err.identifier, 'tofspec:axisconv:status'), 'identifier of a status error');
expect_identifier(call(three, with(1, 'x''')), 'tofspec:axisconv:notColumn');
finish_tests();
