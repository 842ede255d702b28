% GRIDCOPY  Rebin histogram data onto new bin boundaries, with errors.
%
%   [yout, eout] = gridcopy(x, y, e, xout)
%
%   x     bin boundaries of the data (ascending, at least 2)
%   y     signal per unit of x in each bin; e its standard errors (one per bin)
%   xout  the new bin boundaries (ascending, at least 2), e.g. another spectrum's
%   yout  mean signal per unit of x over each new bin; eout its standard errors
%
%   Each new bin gets the sum of y(i) times its overlap with old bin i, divided by
%   its own full width, so the integral sum(y .* diff(x)) is kept where xout covers
%   x; a new bin only partly covered is diluted towards 0, and one outside x is 0.
%   Errors add in quadrature with the same weights. A new bin of zero width gives
%   NaN. x and xout must be column vectors (pass x(:)); y and e are read for
%   their elements, one value per bin of x.
%
%   Errors after rebinning onto finer bins are correlated: new bins that share
%   an old bin share its error, so a sum, integral or fit over several of them
%   that takes them as independent underestimates its error (one bin of
%   100 +- 10 split into ten and summed gives 100 +- 3.16). Integrate (areasum)
%   before rebinning onto finer bins, or rebin onto bins coarser than the data's.
%
%   Matrix of spectra: [yout, eout] = gridcopy(x, Y, E, xout)
%
%   y and e may be n-by-m: m spectra, one per column. x and xout are each one
%   column for all spectra or have m columns, one per spectrum. Column j of
%   yout and eout is, bit for bit, what spectrum j alone gives; with xout per
%   spectrum, shorter columns are padded at their end with NaN.
%   An n-by-0 Y and E (no spectra selected) give (numel(xout) - 1)-by-0 yout
%   and eout.
%   Beside one spectrum, x and xout have one column each: more would be meant for
%   spectra the call does not have (notMatched).
%   A per-spectrum x whose column ends in NaN rows ends that spectrum's grid
%   there (its rows of y and e beyond are not read), so the padded outputs of
%   axisconv, gridlay and binmerge feed in as they are. Inputs whose sizes do
%   not agree end the call (notMatched); the lowest-numbered failing spectrum
%   ends it with its usual text behind its number ("Spectrum 12: ..."), and a
%   line printed by many spectra is printed once, with how many printed it.
%   Large calls run on all cores (TOFSPEC_NUM_THREADS=k caps the threads).
%
%   Errors (identifier tofspec:gridcopy:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input (notNumeric), an input that is not a
%   full real double array (notDouble), a row vector x or xout (notColumn), y or
%   e shorter than x minus 1, or x of fewer than 2 boundaries beside a non-empty
%   y (tooShort), y or e longer (notMatched), x or xout with a NaN or a boundary
%   below the one before (notAscending; repeated boundaries and infinities
%   pass), or fewer than 2 boundaries in xout, or in x beside an empty y
%   (status: the kernel's line, then "Problems rebinning (IERR =   -100    )").
%
%   Example:
%     [yout, eout] = gridcopy([0; 1; 2], [1; 3], [1; 1], [0; 0.5; 2])
%
%   See also GRIDLAY, BINMERGE.

%!test
%! % Two bins onto two others: the signal is shared out by overlap, the counts stay.
%! [yout, eout] = gridcopy ([0; 1; 2], [1; 3], [1; 1], [0; 0.5; 2]);
%! assert (yout, [1; 7/3]);
%! assert (eout, [1; sqrt(1.25) / 1.5]);
%!test
%! % A new bin beyond the data is 0, with error 0.
%! [yout, eout] = gridcopy ([0; 1; 2], [1; 3], [1; 1], [0; 2; 3]);
%! assert (yout, [2; 0]);
%! assert (eout, [sqrt(0.5); 0]);
%!test
%! % Finer bins share the error of their old bin: one bin of 100 +- 10 split into
%! % ten, summed as if independent, gives 100 +- sqrt(10).
%! [yout, eout] = gridcopy ([0; 10], 10, 1, (0:10)');
%! assert (sum (yout), 100, 1e-12);
%! assert (sqrt (sumsq (eout)), sqrt (10), 1e-12);
%!error id=tofspec:gridcopy:nargin [yout, eout] = gridcopy ([0; 1; 2], [1; 3], [1; 1]);
%!error id=tofspec:gridcopy:notColumn [yout, eout] = gridcopy ([0 1 2], [1; 3], [1; 1], [0; 2]);
%!error id=tofspec:gridcopy:notAscending [yout, eout] = gridcopy ([0; NaN; 2], [1; 3], [1; 1], [0; 2]);

%!test
%! % A matrix of spectra: each column is its own call, bit for bit.
%! x = [0; 1; 2];  Y = [1 5; 3 6];  E = [1 2; 1 2];
%! [yout, eout] = gridcopy (x, Y, E, [0; 0.5; 2]);
%! [y2, e2] = gridcopy (x, Y(:, 2), E(:, 2), [0; 0.5; 2]);
%! assert (size (yout), [2, 2]);
%! assert ([yout(:, 2), eout(:, 2)], [y2, e2]);
%!error id=tofspec:gridcopy:notMatched [yout, eout] = gridcopy ([0; 1; 2], [1 5; 3 6], [1; 1], [0; 2]);

%!demo
%! % A coarse peak rebinned onto finer bins: each fine bin takes the mean density.
%! x = (0:2:12)';  y = [1; 3; 8; 5; 2; 1];  e = sqrt(y);
%! xout = (0:0.75:12)';
%! [yout, eout] = gridcopy (x, y, e, xout);
%! centre = @(b) (b(1:end-1) + b(2:end)) / 2;
%! h = stairs (x, [y; y(end)], 'b');
%! hold on
%! errorbar (centre (x), y, e, 'b.');
%! h(2) = stairs (xout, [yout; yout(end)], 'r', 'linewidth', 2);
%! errorbar (centre (xout), yout, eout, 'r.');
%! hold off
%! legend (h, 'before', 'after');
%! xlabel ('x');  ylabel ('signal per unit of x');
%! title ('gridcopy: rebinned onto new boundaries');
