% GRIDLAY  Build bin boundaries from a descriptor and rebin histogram data onto them.
%
%   [xout, yout, eout] = gridlay(x, y, e, xbounds)
%
%   x, y, e  histogram data: bin boundaries (ascending), signal per unit of x and
%            its standard errors (one per bin)
%   xbounds  descriptor (x1, d1, x2, d2, ..., xp, dp, xp+1), or (x1, x2) meaning
%            (x1, 0, x2): from xr to xr+1 the bins are
%              dr > 0  linear, of width dr (the last one may be narrower);
%              dr < 0  logarithmic, each boundary (1 - dr) times the one before;
%              dr = 0  those of x, at its boundaries strictly inside the range
%   xout     the new boundaries; yout, eout the data rebinned onto them as by
%            GRIDCOPY (mean signal per unit of x over each new bin, with errors)
%
%   A range whose length is a whole number of widths, up to rounding, gets no
%   sliver bin at its end. x and xbounds must be column vectors (pass x(:)); y
%   and e are read for their elements.
%
%   Errors after rebinning onto finer bins are correlated: new bins that share
%   an old bin share its error, so a sum, integral or fit over several of them
%   that takes them as independent underestimates its error (one bin of
%   100 +- 10 split into ten and summed gives 100 +- 3.16). Integrate (areasum)
%   before rebinning onto finer bins, or rebin onto bins coarser than the data's.
%
%   Matrix of spectra: [xout, yout, eout] = gridlay(x, Y, E, xbounds)
%
%   y and e may be n-by-m: m spectra, one per column. x is one column for all
%   spectra or has m columns; xbounds is shared. Column j of each output is,
%   bit for bit, what spectrum j alone gives. xout is one column when x is
%   shared or xbounds keeps none of x's boundaries (no range of width 0), else
%   one column per spectrum, shorter ones padded at their end with NaN (yout
%   and eout too).
%   An n-by-0 Y and E (no spectra selected) give xout, yout and eout of no columns.
%   xbounds serves every spectrum: a matrix ends the call (notMatched).
%   Beside one spectrum, x has one column: more would be meant for
%   spectra the call does not have (notMatched).
%   A per-spectrum x whose column ends in NaN rows ends that spectrum's grid
%   there (its rows of y and e beyond are not read), so the padded outputs of
%   axisconv, gridlay and binmerge feed in as they are. Inputs whose sizes do
%   not agree end the call (notMatched); the lowest-numbered failing spectrum
%   ends it with its usual text behind its number ("Spectrum 12: ..."), and a
%   line printed by many spectra is printed once, with how many printed it.
%   Large calls run on all cores (TOFSPEC_NUM_THREADS=k caps the threads).
%
%   Errors (identifier tofspec:gridlay:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input (notNumeric), an input that is not a
%   full real double array (notDouble), a row vector x or xbounds (notColumn), y
%   or e shorter than x minus 1, or x of fewer than 2 boundaries beside a
%   non-empty y (tooShort), y or e longer (notMatched), x with a NaN
%   or a boundary below the one before (notAscending), and (status, after a
%   printed line) a
%   bad descriptor: an even count other than 2, a range not increasing,
%   logarithmic bins from a boundary <= 0, an x not strictly increasing where
%   dr = 0, or more boundaries than an array holds
%   ("Problem creating bin bndries (IERR =   -100    )"), or fewer than 2 rows in x
%   beside an empty y ("Problems rebinning (IERR =   -100    )").
%
%   Example:
%     x = [0; 1.5; 2.5; 3; 4.5; 6];
%     [xout, yout, eout] = gridlay(x, (1:5)', ones(5, 1), [0; 1; 2; 0; 5])
%
%   See also GRIDCOPY, BINMERGE.

%!test
%! % Unit bins up to 2, then the boundaries of x kept up to 5.
%! x = [0; 1.5; 2.5; 3; 4.5; 6];
%! [xout, yout, eout] = gridlay (x, (1:5)', ones (5, 1), [0; 1; 2; 0; 5]);
%! assert (xout, [0; 1; 2; 2.5; 3; 4.5; 5]);
%! assert (yout, [1; 1.5; 2; 3; 4; 5]);
%! assert (eout, [1; sqrt(0.5); 1; 1; 1; 1]);
%!test
%! % Logarithmic bins, each twice as wide as the one before: a flat signal stays flat.
%! [xout, yout, eout] = gridlay ((1:9)', ones (8, 1), ones (8, 1), [1; -1; 8]);
%! assert (xout, [1; 2; 4; 8]);
%! assert (yout, [1; 1; 1]);
%! assert (eout, [1; sqrt(0.5); 0.5]);
%!error id=tofspec:gridlay:nargin [xout, yout, eout] = gridlay ((0:2)', [1; 3], [1; 1]);
%!error id=tofspec:gridlay:notColumn [xout, yout, eout] = gridlay ((0:2)', [1; 3], [1; 1], [0 1 2]);
%!error id=tofspec:gridlay:notMatched [xout, yout, eout] = gridlay ((0:2)', [1; 3; 5], [1; 1; 1], [0; 1; 2]);

%!test
%! % Each spectrum its own x: a grid per spectrum, the shorter padded with NaN.
%! X = [0 0; 1 2; 2 NaN];  Y = [1 5; 3 NaN];
%! [xout, yout, eout] = gridlay (X, Y, Y, [0; 0; 2]);
%! assert (xout, [0 0; 1 2; 2 NaN]);
%! assert (yout(:, 2), [5; NaN]);

%!demo
%! % A spectrum on fine bins laid onto logarithmic bins (each half as wide again as
%! % the one before) up to 4, then onto bins of width 1.5.
%! x = (0.5:0.25:10)';  c = (x(1:end-1) + x(2:end)) / 2;
%! y = 20 * exp (-c) + 2 + sin (3 * c);  e = sqrt (y) / 4;
%! [xout, yout, eout] = gridlay (x, y, e, [0.5; -0.5; 4; 1.5; 10]);
%! centre = @(b) (b(1:end-1) + b(2:end)) / 2;
%! h = stairs (x, [y; y(end)], 'b');
%! hold on
%! errorbar (c, y, e, 'b.');
%! h(2) = stairs (xout, [yout; yout(end)], 'r', 'linewidth', 2);
%! errorbar (centre (xout), yout, eout, 'r.');
%! hold off
%! legend (h, 'before', 'after');
%! xlabel ('x');  ylabel ('signal per unit of x');
%! title ('gridlay: logarithmic bins to 4, then width 1.5');
