% GRADONE  First derivative of a spectrum, with its errors.
%
%   [yd, ed] = gradone(x, y, e)
%
%   x   abscissae (any unit): one per signal value for point data, or the bin
%       boundaries, one more than the signal values, for histogram data, which
%       are differentiated at their bin centres (x(i) + x(i+1)) / 2
%   y   signal; e its standard errors (as many as y)
%   yd  dy/dx at each point (unit of y per unit of x); ed its standard errors
%
%   At each inner point yd is the slope of the parabola through the point and its
%   two neighbours, so unequal spacings are exact for quadratics; the first and
%   last points get 0 with error 0. Errors are propagated as independent; x may
%   ascend or descend, and errors are never negative. A zero spacing gives Inf or
%   NaN.
%   x and y must be column vectors (pass x(:)); e is read for its elements. An empty y
%   gives two empty outputs.
%
%   Matrix of spectra: [yd, ed] = gradone(x, Y, E)
%
%   y and e may be n-by-m: m spectra, one per column. x is one column for all
%   spectra or has m columns. Column j of yd and ed is, bit for bit, what
%   spectrum j alone gives.
%   An n-by-0 Y and E (no spectra selected) give n-by-0 yd and ed.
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
%   Errors (identifier tofspec:gradone:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input (notNumeric), an input that is not a
%   full real double array (notDouble), a row vector x or y (notColumn), x or e
%   too short for y (tooShort), x of another length than y or one more, or e of
%   another length than y (notMatched), or a NaN in x (notFinite).
%
%   Example:
%     [yd, ed] = gradone((1:4)', [1; 4; 9; 16], ones(4, 1))
%
%   See also GRADTWO, AREASUM, DEGLITCH.

%!test
%! % Point data on a parabola: the slopes 2x at the inner points.
%! [yd, ed] = gradone ((1:4)', [1; 4; 9; 16], ones (4, 1));
%! assert (yd, [0; 4; 6; 0]);
%! assert (ed, [0; sqrt(0.5); sqrt(0.5); 0]);
%!test
%! % Histogram data: the same, at the bin centres 1 to 4.
%! [yd, ed] = gradone ((0.5:4.5)', [1; 4; 9; 16], ones (4, 1));
%! assert (yd, [0; 4; 6; 0]);
%! assert (ed, [0; sqrt(0.5); sqrt(0.5); 0]);
%!error id=tofspec:gradone:nargin [yd, ed] = gradone ((1:4)', [1; 4; 9; 16]);
%!error id=tofspec:gradone:notColumn [yd, ed] = gradone ((1:4)', [1 4 9 16], ones (4, 1));
%!error id=tofspec:gradone:notMatched [yd, ed] = gradone ((1:11)', [1; 4; 9], ones (3, 1));

%!test
%! % A matrix of spectra: each column is its own call.
%! [yd, ed] = gradone ((1:4)', [1 2; 4 8; 9 18; 16 32], ones (4, 2));
%! assert (yd, [0 0; 4 8; 6 12; 0 0], 1e-12);

%!demo
%! % A peak and its first derivative, each with error bars.
%! x = (0:0.25:10)';  y = 1 + 6 * exp (-(x - 5).^2 / 2);  e = 0.1 * ones (size (y));
%! [yd, ed] = gradone (x, y, e);
%! subplot (2, 1, 1);
%! errorbar (x, y, e, 'b.-');
%! ylabel ('y');  title ('before: the data');
%! subplot (2, 1, 2);
%! errorbar (x, yd, ed, 'r.-');
%! ylabel ('dy/dx');  xlabel ('after: gradone (x, y, e), against x');
