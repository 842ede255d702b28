% AREASUM  Integral of a spectrum between two limits, with its error.
%
%   [ans, err] = areasum(x, y, e, xlo, xhi)
%
%   x    abscissae: one per signal value for point data, or the bin boundaries,
%        one more than the signal values, for histogram data
%   y    signal (a density, per unit of x, for histogram data); e its standard
%        errors (as many as y)
%   xlo, xhi  the limits (only the first element of each counts); an empty one,
%        [], leaves the integral open to that end of the data
%   ans  the integral; err its standard error
%
%   Histogram bins count by the part of their width inside the limits. Point data
%   are joined by straight lines (trapezoids, closed at each limit by the value
%   interpolated there), and each point's error enters with its whole weight.
%   A limit beyond its own end of the data is pulled in to that end, with a
%   printed warning, and the result is returned. x and y must be column vectors
%   (pass x(:)); e and the limits are read for their elements.
%
%   Matrix of spectra: [ans, err] = areasum(x, Y, E, xlo, xhi)
%
%   y and e may be n-by-m: m spectra, one per column. x is one column for all
%   spectra or has m columns; xlo and xhi are each a scalar, empty, or m
%   values, one per spectrum. ans and err are 1-by-m rows (as trapz(x, Y)
%   gives), element j bit for bit what spectrum j alone gives.
%   An n-by-0 Y and E (no spectra selected) give 1-by-0 ans and err.
%   Beside one spectrum, x has one column and xlo and xhi one value each (or
%   none): more would be meant for spectra the call does not have (notMatched).
%   A per-spectrum x whose column ends in NaN rows ends that spectrum's grid
%   there (its rows of y and e beyond are not read), so the padded outputs of
%   axisconv, gridlay and binmerge feed in as they are. Inputs whose sizes do
%   not agree end the call (notMatched); the lowest-numbered failing spectrum
%   ends it with its usual text behind its number ("Spectrum 12: ..."), and a
%   line printed by many spectra is printed once, with how many printed it.
%   Large calls run on all cores (TOFSPEC_NUM_THREADS=k caps the threads).
%
%   Errors (identifier tofspec:areasum:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input (notNumeric), an input that is not a
%   full real double array (notDouble), a row vector x or y (notColumn), e or x
%   shorter than y (tooShort; also an r-by-0 x or y), e longer than y
%   (notMatched), x with a NaN or a value below the one before (notAscending), or
%   a NaN limit (notFinite). Data or limits that cannot be integrated (x longer
%   than y plus one, too few points or bins, xlo > xhi, a limit beyond the far
%   end of the data) print their line and end with
%   "Problems integrating (IERR =   -100    )" (status).
%
%   Example:
%     [s, ds] = areasum((0:4)', (1:4)', ones(4, 1), 0.5, 3.5)
%
%   See also GRADONE, GRADTWO.

%!test
%! % Histogram data: the bins at the limits count by half their width.
%! [s, ds] = areasum ((0:4)', (1:4)', ones (4, 1), 0.5, 3.5);
%! assert ([s, ds], [7.5, sqrt(2.5)]);
%!test
%! % Point data: trapezoids, closed at each limit by the value interpolated there.
%! [s, ds] = areasum ((1:4)', (1:4)', ones (4, 1), 1.5, 3.5);
%! assert ([s, ds], [5, 1.25]);
%!test
%! % Empty limits: from one end of the data to the other.
%! [s, ds] = areasum ((1:4)', (1:4)', ones (4, 1), [], []);
%! assert ([s, ds], [7.5, sqrt(2.5)]);
%!error id=tofspec:areasum:nargin [s, ds] = areasum ((0:4)', (1:4)', ones (4, 1), 0.5);
%!error id=tofspec:areasum:notColumn [s, ds] = areasum (0:4, (1:4)', ones (4, 1), 0.5, 3.5);
%!error id=tofspec:areasum:notAscending [s, ds] = areasum ((4:-1:0)', (1:4)', ones (4, 1), 0.5, 3.5);

%!test
%! % One integral per spectrum, each its own limits: 1-by-m rows.
%! [s, ds] = areasum ((0:4)', [ones(4, 1), 2 * ones(4, 1)], ones (4, 2), [0; 1], 4);
%! assert (s, [4, 6]);
%! assert (size (ds), [1, 2]);

%!demo
%! % The area under a peak on point data between two limits, with its error.
%! x = (0:0.25:10)';  y = 1 + 6 * exp (-(x - 5).^2 / 2);  e = sqrt (y) / 3;
%! xlo = 3;  xhi = 7.5;
%! [s, ds] = areasum (x, y, e, xlo, xhi);
%! inside = x >= xlo & x <= xhi;
%! area (x(inside), y(inside), 'facecolor', [1 0.8 0.8]);
%! hold on
%! errorbar (x, y, e, 'b.-');
%! hold off
%! xlabel ('x');  ylabel ('y');
%! title (sprintf ('areasum from %g to %g: %.4g +/- %.2g', xlo, xhi, s, ds));
