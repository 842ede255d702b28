% The argument checks and failure reports of gridcopy as users meet them.
x = [0; 1; 2];
y = [1; 3];
e = [1; 1];
xo = [0; 2];
cases = {
  % call as typed                                   expected text
  'gridcopy(x, y, e)',                              'Four inputs (x, y, e, xout) required.'
  '[a, b] = gridcopy(x, y, e, xo, xo)',             'Four inputs (x, y, e, xout) required.'
  'a = gridcopy(x, y, e, xo)',                      'Two outputs (yout, eout) required.'
  '[a, b, c] = gridcopy(x, y, e, xo)',              'Two outputs (yout, eout) required.'
  'gridcopy(x, y, e, xo)',                          'Two outputs (yout, eout) required.'
  '[a, b] = gridcopy(''abc'', y, e, xo)',           'Input #1 is not a numeric array.'
  '[a, b] = gridcopy({x}, ''y'', e, xo)',           'Input #1 is not a numeric array.'
  '[a, b] = gridcopy(x, true(2, 1), e, xo)',        'Input #2 is not a numeric array.'
  '[a, b] = gridcopy(x, y, e, {xo})',               'Input #4 is not a numeric array.'
  '[a, b] = gridcopy(x, y, e, single(xo))',         'Input #4 must be a real double array.'
  '[a, b] = gridcopy(x, int32(y), e, xo)',          'Input #2 must be a real double array.'
  '[a, b] = gridcopy(x, y, e + 1i, xo)',            'Input #3 must be a real double array.'
  '[a, b] = gridcopy(sparse(x), y, e, xo)',         'Input #1 must be a real double array.'
  '[a, b] = gridcopy(x, y(1), e, xo)',              'Input #2 must have at least 2 elements.'
  '[a, b] = gridcopy(x, y, [], xo)',                'Input #3 must have at least 2 elements.'
  '[a, b] = gridcopy(zeros(3, 0), y, e, xo)',       'Input #1 must have at least 3 elements.'
  % A y of no column is no spectrum: e must be no spectrum of as many rows.
  '[a, b] = gridcopy(x, zeros(2, 0), e, xo)',       'Input #3 must be 2-by-0 (it is 2-by-1).'
  '[a, b] = gridcopy(x, y, e, zeros(2, 0))',        'Input #4 must have at least 2 elements.'
  % x, y and xout are read by their row counts: rows end the call, after the
  % classes and before any length, the hint naming the input at fault.
  '[a, b] = gridcopy(x'', y, e, xo)',               'Input #1 must be a column vector (it is 1-by-3): pass x(:).'
  '[a, b] = gridcopy(x, y, e, xo'')',               'Input #4 must be a column vector (it is 1-by-2): pass xout(:).'
  '[a, b] = gridcopy(x'', y, e, xo'')',              'Input #1 must be a column vector (it is 1-by-3): pass x(:).'
  '[a, b] = gridcopy(x, y, [], 0:0.5:2)',           'Input #4 must be a column vector (it is 1-by-5): pass xout(:).'
  '[a, b] = gridcopy(x, y'', e'', xo)',              'Input #2 must be a column vector (it is 1-by-2): pass y(:).'
  '[a, b] = gridcopy(x, y, single(e), xo'')',        'Input #3 must be a real double array.'
  '[a, b] = gridcopy(zeros(1, 0), y, e, xo)',       'Input #1 must have at least 1 elements.'
  '[a, b] = gridcopy(x, y, e, zeros(1, 0))',        'Input #4 must have at least 1 elements.'
};
for k = 1:rows(cases)
  expect_error(cases{k, 1}, cases{k, 2});
end

% Failures of the kernel: its line, then the status message of 80 characters.
status = sprintf('%-80s', 'Problems rebinning (IERR =   -100    )');
input_line = {'Check sizes of input arrays (rebin_1d_hist)'};
output_line = {'Check sizes of output arrays (rebin_1d_hist)'};
printed = {
  % call                                            line printed
  '[a, b] = gridcopy(1, [], [], xo)',               input_line
  '[a, b] = gridcopy([], [], [], xo)',              input_line
  '[a, b] = gridcopy(x, y, e, 1)',                  output_line
  '[a, b] = gridcopy(x, y, e, zeros(0, 1))',        output_line
  '[a, b] = gridcopy(x, y, e, [])',                 output_line
  '[a, b] = gridcopy(1, [], [], [])',               input_line
};
for k = 1:rows(printed)
  expect_printed(printed{k, 1}, printed{k, 2}, status);
end
expect_printed('[a, b] = gridcopy(x, y, e, xo)', {}, '');

try
  evalc('[a, b] = gridcopy(x, y, e, 1);');
  tally(false, 'status error raised');
catch err
  tally(strcmp(err.identifier, 'tofspec:gridcopy:status'), 'identifier of a status error');
end
try
  [a, b] = gridcopy(x, y);
  tally(false, 'count error raised');
catch err
  tally(strcmp(err.identifier, 'tofspec:gridcopy:nargin'), 'identifier of a count error');
end

% After a failed call the next good one works.
[yout, eout] = checked_call('gridcopy', x, y, e, xo);
expect_near('works after a failed call', [yout, eout], [2, sqrt(2) / 2]);

% A row y is refused as a row, as in every module.
expect_identifier('[a, b] = gridcopy(x, y'', e'', xo)', 'tofspec:gridcopy:notColumn');
expect_identifier('[a, b] = gridcopy(x, y, e, xo'')', 'tofspec:gridcopy:notColumn');

% Inputs that would give a wrong answer: x or xout with a NaN or a fall, y and
% e of another length than the bins of x, a matrix x or xout beside one
% spectrum (reading its first column would drop the rest).
ascending = @(k, i) sprintf('Input #%d must be in ascending order (element %d is NaN or below element %d).', k, i, i - 1);
refused = {
  % call as typed                                              expected text, identifier
  '[a, b] = gridcopy([0; NaN; 2; 3], [1; 2; 3], [1; 1; 1], [0; 1; 2; 3])', ascending(1, 2), 'notAscending'
  '[a, b] = gridcopy([NaN; 1; 2; 3], [1; 2; 3], [1; 1; 1], [0; 1; 2; 3])', ascending(1, 1), 'notAscending'
  '[a, b] = gridcopy((3:-1:0)'', [1; 2; 3], [1; 1; 1], [0; 1; 2; 3])', ascending(1, 2), 'notAscending'
  '[a, b] = gridcopy((0:3)'', [1; 2; 3], [1; 1; 1], [0; 2; 1; 3])',   ascending(4, 3), 'notAscending'
  '[a, b] = gridcopy((0:3)'', [1; 2; 3], [1; 1; 1], [0; 1; 2; NaN])', ascending(4, 4), 'notAscending'
  '[a, b] = gridcopy(x, [y; 1], e, xo)',                         'Input #2 must have 2 elements (it has 3).', 'notMatched'
  '[a, b] = gridcopy(x, y, [e; 1], xo)',                         'Input #3 must have 2 elements (it has 3).', 'notMatched'
  '[a, b] = gridcopy([0 7; 1 8; 2 9], y, e, xo)',                'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  '[a, b] = gridcopy(x, y, e, [0 4; 2 4])',                      'Input #4 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
};
for k = 1:rows(refused)
  expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:gridcopy:' refused{k, 3}]);
end

% Repeated and infinite boundaries pass.
[yout, eout] = checked_call('gridcopy', [0; 1; 1; 2], [2; 7; 4], [1; 1; 1], [-Inf; 0; 2; Inf]);
expect_near('repeated and infinite boundaries', yout(2), 3);

% A matrix is one spectrum per column, each with its own x and xout here.
[yout, eout] = checked_call('gridcopy', [0 7; 1 8; 2 9], [1 5; 3 6], [1 1; 1 1], [0 4; 2 4]);
[y1, e1] = gridcopy([0; 1; 2], [1; 3], [1; 1], [0; 2]);
[y2, e2] = gridcopy([7; 8; 9], [5; 6], [1; 1], [4; 4]);
tally(isequal([yout, eout], [y1, y2, e1, e2]), 'a matrix gives one result per column');

% A grid out of order anywhere, x before xout, ends the call with its first
% offending element and nothing printed: x = 0 to 20 against an xout inside
% it (4.5 to 15.5) and one beyond both its ends (-5.5 to 25.5).
function v = changed(v, at, values)
  v(at) = values;
end
gx = (0:20)';
order = {
  % x: positions, values     xout: positions, values    first offender
  [4],      [1.5],           [],     [],                 ascending(1, 4)
  [11],     [8.5],           [],     [],                 ascending(1, 11)
  [20],     [17.5],          [],     [],                 ascending(1, 20)
  [1],      [NaN],           [],     [],                 ascending(1, 1)
  [12],     [NaN],           [],     [],                 ascending(1, 12)
  [21],     [NaN],           [],     [],                 ascending(1, 21)
  [3 11],   [0.5 8.5],       [],     [],                 ascending(1, 3)
  [],       [],              [2],    [-100],             ascending(4, 2)
  [],       [],              [7],    [-100],             ascending(4, 7)
  [],       [],              [12],   [NaN],              ascending(4, 12)
  [],       [],              [1],    [NaN],              ascending(4, 1)
  [19],     [16.5],          [3],    [NaN],              ascending(1, 19)
};
for k = 1:rows(order)
  [xat, xvalues, oat, ovalues, expected] = order{k, :};
  for from = [4.5, -5.5]
    to = 20 - from;
    call = sprintf(['[a, b] = gridcopy(changed(gx, [%s], [%s]), ones(20, 1), ones(20, 1), ' ...
                    'changed(linspace(%g, %g, 12)'', [%s], [%s]))'], ...
                   num2str(xat), num2str(xvalues), from, to, num2str(oat), num2str(ovalues));
    expect_printed(call, {}, expected);
    expect_identifier(call, 'tofspec:gridcopy:notAscending');
  end
end
% Spectra: the first whose own grid is out of order ends the call; a grid shared
% by all is named for the first spectrum.
GX = repmat(gx, 1, 4);
GX(9, 3) = NaN;
GX(5, 4) = 0;
expect_refusal('[a, b] = gridcopy(GX, ones(20, 4), ones(20, 4), linspace(4.5, 15.5, 12)'')', ...
               ['Spectrum 3: ' ascending(1, 9)], 'tofspec:gridcopy:notAscending');
expect_refusal('[a, b] = gridcopy(gx, ones(20, 4), ones(20, 4), changed(repmat(linspace(4.5, 15.5, 12)'', 1, 4), [30 40], [NaN 0]))', ...
               ['Spectrum 3: ' ascending(4, 6)], 'tofspec:gridcopy:notAscending');
expect_refusal('[a, b] = gridcopy(changed(gx, 20, 17.5), ones(20, 4), ones(20, 4), linspace(4.5, 15.5, 12)'')', ...
               ['Spectrum 1: ' ascending(1, 20)], 'tofspec:gridcopy:notAscending');
finish_tests();
