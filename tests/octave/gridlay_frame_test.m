% The argument checks and failure reports of gridlay as users meet them.
x = [0; 1.5; 2.5; 3; 4.5; 6];
y = (1:5)';
e = ones(5, 1);
d = [0; 1; 2; 0; 5];
cases = {
  % call as typed                                   expected text
  '[a, b, c] = gridlay(x, y, e)',                   'Four inputs (x, y, e, xout) required.'
  '[a, b, c] = gridlay(x, y, e, d, d)',             'Four inputs (x, y, e, xout) required.'
  '[a, b] = gridlay(x, y, e, d)',                   'Three outputs (xout,yout,eout) required.'
  '[a, b, c, f] = gridlay(x, y, e, d)',             'Three outputs (xout,yout,eout) required.'
  'gridlay(x, y, e, d)',                            'Three outputs (xout,yout,eout) required.'
  '[a, b, c] = gridlay(x, y, e, ''d'')',            'Input #4 is not a numeric array.'
  '[a, b, c] = gridlay(''x'', {y}, e, d)',          'Input #1 is not a numeric array.'
  '[a, b, c] = gridlay(x, y, true(5, 1), d)',       'Input #3 is not a numeric array.'
  '[a, b, c] = gridlay(x, y, e, int32(d))',         'Input #4 must be a real double array.'
  '[a, b, c] = gridlay(x, single(y), e, d)',        'Input #2 must be a real double array.'
  '[a, b, c] = gridlay(x, y, e, d * 1i)',           'Input #4 must be a real double array.'
  '[a, b, c] = gridlay(x, y(1:4), e, d)',           'Input #2 must have at least 5 elements.'
  '[a, b, c] = gridlay(x, y, e(1:2), d)',           'Input #3 must have at least 5 elements.'
  '[a, b, c] = gridlay(zeros(6, 0), y, e, d)',      'Input #1 must have at least 6 elements.'
  '[a, b, c] = gridlay(x, y, e, zeros(5, 0))',      'Input #4 must have at least 5 elements.'
  % x, y and the descriptor are read by their row counts: rows end the call,
  % after the classes and before any length, the hint naming the input at fault.
  '[a, b, c] = gridlay(x'', y, e, d)',               'Input #1 must be a column vector (it is 1-by-6): pass x(:).'
  '[a, b, c] = gridlay(x, y, e, [1000 10 20000])',  'Input #4 must be a column vector (it is 1-by-3): pass xbounds(:).'
  '[a, b, c] = gridlay(x, y, e, [0 0.5 1])',        'Input #4 must be a column vector (it is 1-by-3): pass xbounds(:).'
  '[a, b, c] = gridlay(x, y(1:2), e, d'')',          'Input #4 must be a column vector (it is 1-by-5): pass xbounds(:).'
  '[a, b, c] = gridlay(x, y'', e'', d)',              'Input #2 must be a column vector (it is 1-by-5): pass y(:).'
  '[a, b, c] = gridlay(x'', y, e, single(d))',       'Input #4 must be a real double array.'
  '[a, b, c] = gridlay(x, y, e, zeros(1, 0))',      'Input #4 must have at least 1 elements.'
};
for k = 1:rows(cases)
  expect_error(cases{k, 1}, cases{k, 2});
end

% Descriptor failures: the line in a 132-character buffer, then the status message.
bndries = sprintf('%-80s', 'Problem creating bin bndries (IERR =   -100    )');
line = @(text) {sprintf('%-132s', text)};
size_line = line('ERROR: Check size of xbounds array (rebin_1d_hist_get_xarr)');
order_line = line('ERROR: Check boundaries monotonically increasing (rebin_1d_hist_get_xarr)');
log_line = line('ERROR: Logarithmic bins starting with XLO <= 0 forbidden (rebin_1d_hist_get_xarr)');
x_line = line('ERROR: Input x array is not strictly monotonic increasing');
small_line = line('ERROR: Output bin boundary array too small (rebin_1d_hist_get_xarr)');
printed = {
  % call                                                     line printed
  '[a, b, c] = gridlay(x, y, e, [0; 1; 0])',                 order_line
  '[a, b, c] = gridlay(x, y, e, [3; 3])',                    order_line
  '[a, b, c] = gridlay(x, y, e, [0; 1; 2; 0; 1])',           order_line
  '[a, b, c] = gridlay(x, y, e, [NaN; 1; 2])',               order_line
  '[a, b, c] = gridlay(x, y, e, [0; 1; 2; 3])',              size_line
  '[a, b, c] = gridlay(x, y, e, [])',                        size_line
  '[a, b, c] = gridlay(x, y, e, 5)',                         size_line
  '[a, b, c] = gridlay(x, y, e, [0; -0.5; 4])',              log_line
  '[a, b, c] = gridlay([0; 1; 1; 2], y(1:3), e(1:3), [0; 0; 2])', x_line
  '[a, b, c] = gridlay(x, y, e, [0; 1e-300; 1])',            small_line
  '[a, b, c] = gridlay(x, y, e, [1; -1; Inf])',              small_line
};
for k = 1:rows(printed)
  expect_printed(printed{k, 1}, printed{k, 2}, bndries);
end

% Inputs that would give a wrong answer: x with a NaN or a fall, y and e of
% another length than the bins of x, a matrix x beside one spectrum, a
% descriptor of one column per spectrum. Repeated and infinite boundaries pass.
ascending = @(i) sprintf('Input #1 must be in ascending order (element %d is NaN or below element %d).', i, i - 1);
refused = {
  % call as typed                                              expected text, identifier
  '[a, b, c] = gridlay(NaN(11, 1), (1:10)'', 0.1 * (1:10)'', [0; 2; 10])', ascending(1), 'notAscending'
  '[a, b, c] = gridlay([0; 1; NaN; 3; 4], ones(4, 1), ones(4, 1), [0; 0; 4])', ascending(3), 'notAscending'
  '[a, b, c] = gridlay([0; 2; 1; 3; 4], ones(4, 1), ones(4, 1), [0; 1; 4])', ascending(3), 'notAscending'
  '[a, b, c] = gridlay(x, [y; 6], e, d)',                        'Input #2 must have 5 elements (it has 6).', 'notMatched'
  '[a, b, c] = gridlay(x, y, [e; 1], d)',                        'Input #3 must have 5 elements (it has 6).', 'notMatched'
  '[a, b, c] = gridlay(x, [y; y], [e; e], d)',                   'Input #2 must have 5 elements (it has 10).', 'notMatched'
  '[a, b, c] = gridlay([x x], y, e, d)',                         'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', 'notMatched'
  '[a, b, c] = gridlay(x, y, e, [d d])',                         'Input #4 must have 1 column (it has 2); every spectrum shares it.', 'notMatched'
};
for k = 1:rows(refused)
  expect_refusal(refused{k, 1}, refused{k, 2}, ['tofspec:gridlay:' refused{k, 3}]);
end
[a, b, c] = checked_call('gridlay', [-Inf; 0; 1; 1; 2; Inf], y, e, [0; 1; 2]);
tally(isequal(a, [0; 1; 2]), 'repeated and infinite boundaries pass');

% An x of fewer than two rows beside an empty y: the boundaries are built, the
% rebin refuses. Beside values, x is too short for them and named.
rebinning = sprintf('%-80s', 'Problems rebinning (IERR =   -100    )');
input_line = {'Check sizes of input arrays (rebin_1d_hist)'};
expect_printed('[a, b, c] = gridlay(1, [], [], [0; 0.5; 1])', input_line, rebinning);
expect_printed('[a, b, c] = gridlay([], [], [], [0; 0; 1])', input_line, rebinning);
expect_printed('[a, b, c] = gridlay(1, y, e, d)', {}, 'Input #1 must have at least 6 elements.');
expect_identifier('[a, b, c] = gridlay(1, y, e, d)', 'tofspec:gridlay:tooShort');
expect_printed('[a, b, c] = gridlay(x, y, e, d)', {}, '');

try
  evalc('[a, b, c] = gridlay(x, y, e, [0; 1; 0]);');
  tally(false, 'status error raised');
catch err
  tally(strcmp(err.identifier, 'tofspec:gridlay:status'), 'identifier of a status error');
end

% After a failed call the next good one works.
[xout, yout, eout] = checked_call('gridlay', x, y, e, d);
expect_near('works after a failed call', xout, [0; 1; 2; 2.5; 3; 4.5; 5]);

% A row y is refused as a row, as in every module.
expect_identifier('[a, b, c] = gridlay(x, y'', e'', d)', 'tofspec:gridlay:notColumn');
expect_identifier('[a, b, c] = gridlay(x, y, e, d'')', 'tofspec:gridlay:notColumn');
finish_tests();
