% Every shape either read as the caller meant it or refused: an input given
% per spectrum has one column or element beside one spectrum (one or m beside
% m), an input all spectra share is never a matrix, a row where a column is
% read is refused with the name of the input, an x too short for its y is
% named as x, and a selection of no spectra gives outputs of no columns.
x = (0:5)'; y = (1:5)'; e = ones(5, 1);
X = (0:4)'; Y = [1 2 3; 2 4 6; 3 6 9; 4 8 12]; E = ones(4, 3);
t = (1000:1000:5000)';
refusals = {
  % A matrix x or xout, or several parameters, beside one spectrum.
  '[a, b] = gridcopy([x x x], y, e, (0:0.5:5)'')', ...
      'Input #1 must have 1 column (it has 3); for 3 spectra, give y and e 3 columns.', ...
      'notMatched'
  '[a, b] = gridcopy(x, y, e, repmat((0:0.5:5)'', 1, 3))', ...
      'Input #4 must have 1 column (it has 3); for 3 spectra, give y and e 3 columns.', ...
      'notMatched'
  '[s, d] = areasum(x, y, e, [0 1 2], [5 5 5])', ...
      'Input #4 must have 1 element (it has 3); for 3 spectra, give y and e 3 columns.', ...
      'notMatched'
  '[w, a, b] = axisconv(x + 1000, y, e, ''t'', 0, 0, 10, 2, [0.5 1 1.5], 0, ''e'')', ...
      'Input #9 must have 1 element (it has 3); for 3 spectra, give y and e 3 columns.', ...
      'notMatched'
  '[w, a, b] = binmerge([x x x], y, e, 0, 2, 5)', ...
      'Input #1 must have 1 column (it has 3); for 3 spectra, give y and e 3 columns.', ...
      'notMatched'
  '[a, b, c] = gridlay([0 0; 1 1; 2 2; 3 3], ones(3, 1), ones(3, 1), [0; 1; 3])', ...
      'Input #1 must have 1 column (it has 2); for 2 spectra, give y and e 2 columns.', ...
      'notMatched'
  % Inputs that every spectrum shares, given one per spectrum.
  '[xo, yo, eo] = gridlay(X, Y, E, [[0; 1; 4] [0; 2; 4] [0; 4; 4]])', ...
      'Input #4 must have 1 column (it has 3); every spectrum shares it.', 'notMatched'
  '[xo, yo, eo] = binmerge(X, Y, E, 0, [2 1 1], 4)', ...
      'Input #5 must have 1 column (it has 3); every spectrum shares it.', 'notMatched'
  '[a, b] = deglitch(X(1:4), Y, E, repmat([0; 0; 0; 2], 1, 3), [0; 0; 0; 3])', ...
      'Input #4 must have 1 column (it has 3); every spectrum shares it.', 'notMatched'
  '[a, b] = deglitch(X(1:4), Y, E, [0; 0; 0; 2], repmat([0; 0; 0; 3], 1, 3))', ...
      'Input #5 must have 1 column (it has 3); every spectrum shares it.', 'notMatched'
  '[w, a, b] = axisconv(t, ones(4, 2), ones(4, 2), ''t'', [0 0], 0, 10, 2, 0.5, 0, ''lam'')', ...
      'Input #5 must have 1 column (it has 2); every spectrum shares it.', 'notMatched'
  % An empty per-spectrum parameter of a matrix call.
  '[w, a, b] = axisconv(t, ones(4, 2), ones(4, 2), ''t'', 0, 0, 10, [], 0.5, 0, ''lam'')', ...
      'Input #8 must have 1 or 2 elements (it has 0).', 'notMatched'
  % A row where a column is read, named: the same rule in every module.
  '[a, b] = gridcopy(x, y'', e'', x)', ...
      'Input #2 must be a column vector (it is 1-by-5): pass y(:).', 'notColumn'
  '[a, b, c] = gridlay(x, y'', e'', [0; 1; 5])', ...
      'Input #2 must be a column vector (it is 1-by-5): pass y(:).', 'notColumn'
  '[w, a, b] = axisconv(x + 1000, y'', e'', ''t'', 0, 0, 10, 2, 1, 0, ''e'')', ...
      'Input #2 must be a column vector (it is 1-by-5): pass y(:).', 'notColumn'
  '[a, b] = gradone(y, y'', e)', ...
      'Input #2 must be a column vector (it is 1-by-5): pass y(:).', 'notColumn'
  '[a, b] = gridcopy(x, y, e, (0:5))', ...
      'Input #4 must be a column vector (it is 1-by-6): pass xout(:).', 'notColumn'
  '[a, b, c] = gridlay(x, y, e, [0 1 5])', ...
      'Input #4 must be a column vector (it is 1-by-3): pass xbounds(:).', 'notColumn'
  % An empty or too short x is x's fault, not y's.
  '[a, b] = gridcopy(zeros(0, 1), y, e, x)', 'Input #1 must have at least 6 elements.', ...
  'tooShort'
  '[a, b, c] = gridlay(0, y, e, [0; 1; 5])', 'Input #1 must have at least 6 elements.', ...
  'tooShort'
  '[w, a, b] = axisconv(zeros(0, 1), y, e, ''t'', 0, 0, 10, 2, 1, 0, ''e'')', ...
      'Input #1 must have at least 6 elements.', 'tooShort'
  '[a, b, c] = binmerge(zeros(0, 1), y, e, 0, 2, 5)', 'Input #1 must have at least 6 elements.', ...
  'tooShort'
  '[a, b, c] = binmerge(x(1:5), y, e, 0, 2, 5)', 'Input #1 must have at least 6 elements.', ...
  'tooShort'
  '[s, d] = areasum(x(1:4), y, e, 0, 5)', 'Input #1 must have at least 5 elements.', ...
  'tooShort'
  % Two boundaries are a bin, so y is then at fault; beside no values, an empty
  % x is the kernel's to refuse.
  '[a, b] = gridcopy(x(1:2), y, e, x)', 'Input #2 must have 1 elements (it has 5).', ...
  'notMatched'
  '[a, b, c] = binmerge(zeros(0, 1), zeros(0, 1), zeros(0, 1), 0, 2, 5)', ...
      sprintf('%-80s', 'Problems regrouping (IERR =   -100    )'), 'status'
  % A matrix: the call-level row check reads spectrum 1's x as given, padding
  % included; a column of NaN alone is no padded grid, beside a padded one too.
  '[a, b] = gridcopy([0 0; 1 1; 2 2; 3 3; NaN 4], ones(3, 2), ones(3, 2), [0; 1; 2])', ...
      'Input #2 must have 4 rows (it has 3).', 'notMatched'
  '[a, b] = gradone([1 NaN; 2 NaN; NaN NaN], ones(3, 2), ones(3, 2))', ...
      'Spectrum 2: Input #1 must hold no NaN (element 1 is NaN).', 'notFinite'
  % A spectrum that fails while its grid is counted ends the call as its own
  % call would end; an xout of no rows gives no -1 rows, and the kernel's failure.
  '[a, b, c] = binmerge([0 3; 1 2; 2 1; 3 0], ones(3, 2), ones(3, 2), 0, 1, 3)', ...
      'Spectrum 2: Input #1 must be in ascending order (element 2 is NaN or below element 1).', ...
      'notAscending'
  '[a, b] = gridcopy(x, [y y], [e e], zeros(0, 1))', ...
      ['Spectrum 1: ' sprintf('%-80s', 'Problems rebinning (IERR =   -100    )')], 'status'
  % No spectrum: e must be no spectrum too, and what sizes the outputs is
  % checked as for one spectrum (no spectrum numbered).
  '[a, b] = gradone(X, zeros(4, 0), E)', 'Input #3 must be 4-by-0 (it is 4-by-3).', ...
  'notMatched'
  '[a, b, c] = binmerge(X, zeros(4, 0), zeros(4, 0), NaN, 2, 4)', ...
      'Input #4 must be a number (it is NaN).', 'notFinite'
};
for k = 1:rows(refusals)
  [call, text, why] = refusals{k, :};
  expect_error(call, text);
  module = regexp(call, '= (\w+)\(', 'tokens', 'once'){1};
  expect_identifier(call, ['tofspec:' module ':' why]);
end

% A NaN anywhere in x is named by its position, at the ends of the blocks in
% which x is scanned too.
n = 2000;
for at = [1 2 255 256 257 511 512 513 1024 1999 2000]
  xn = (1:n)';
  xn(at) = NaN;
  expect_error(sprintf('[a, b] = gradone(xn, ones(%d, 1), ones(%d, 1))', n, n), ...
               sprintf('Input #1 must hold no NaN (element %d is NaN).', at));
end

% No spectrum at all (an empty selection of detectors): outputs of no columns,
% with the rows one spectrum's shapes give.
z = zeros(4, 0);
empties = {
  @() gradone(X, z, z), 2, [4 0; 4 0]
  @() gradone(zeros(4, 0), z, z), 2, [4 0; 4 0]
  @() gridlay(zeros(5, 0), z, z, [0; 0.5; 4]), 3, [0 0; 0 0; 0 0]
  @() gradtwo(X(1:4), z, z), 2, [4 0; 4 0]
  @() deglitch(X(1:4), z, z, [0; 0; 0; 2], [0; 0; 0; 3]), 2, [4 0; 4 0]
  @() areasum(X, z, z, 0, 4), 2, [1 0; 1 0]
  @() gridcopy(X, z, z, (0:0.5:4)'), 2, [8 0; 8 0]
  @() gridlay(X, z, z, [0; 0.5; 4]), 3, [9 0; 8 0; 8 0]
  @() binmerge(X, z, z, 0, 2, 4), 3, [3 0; 2 0; 2 0]
  @() axisconv(X + 1000, z, z, 't', 0, 0, 10, 2, 1, 0, 'lam'), 3, [5 0; 4 0; 4 0]
};
for k = 1:rows(empties)
  [f, nout, sizes] = empties{k, :};
  out = cell(1, nout);
  [out{:}] = f();
  got = cell2mat(cellfun(@size, out(:), 'UniformOutput', false));
  tally(isequal(got, sizes), sprintf('%s: outputs %s', func2str(f), mat2str(got)));
end
finish_tests();
