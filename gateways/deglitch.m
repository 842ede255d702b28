% DEGLITCH  Spikes and values outside limits removed from a spectrum.
%
%   [yout, eout] = deglitch(x, y, e, options, values)
%
%   x        abscissae: one per signal value for point data, or the bin
%            boundaries, one more than the signal values, for histogram data,
%            which are worked on at their bin centres (x(i) + x(i+1)) / 2
%   y        signal; e its standard errors (as many as y)
%   options  four switches (0 off, 1 on); values the thresholds they switch on
%     1  points with y below values(1) are removed
%     2  points with y above values(2) are removed
%     3  ratio test: a strict local extremum, of one sign with its neighbours, is
%        removed when its magnitude is over F times both of theirs or under 1/F
%        of them, F = max(abs(values(3)), 1)
%     4  significance test: a strict local extremum is removed when both its
%        steps are at least abs(values(4)) times their combined error bars
%   yout     y with each removed point replaced by linear interpolation in x
%            between the nearest retained points (beyond the first or last one:
%            its value); eout the errors, propagated alike
%
%   The limits act first; the tests then run once over the points within them,
%   never on the first or last of those, and with both on a point must fail both.
%   Options combine as 8*o1 + 4*o2 + 2*o3 + o4 after rounding, its binary digits
%   switching the thresholds ([0 0 0 2] is the ratio test). x and y must be
%   column vectors (pass x(:)); e, options and values are read for their elements.
%
%   For counts, use the significance test alone: options [0 0 0 1], values
%   [0 0 0 6] removes a point 6 error bars above or below both neighbours; on
%   simulated Poisson spectra (examples/deglitch_settings.m) it replaced the
%   glitches planted and, but for a few points beside them, nothing else. The
%   ratio test needs its three points of one sign (an empty neighbour shields a
%   glitch) and, with a factor near 1, removes every local extremum of the noise.
%
%   Matrix of spectra: [yout, eout] = deglitch(x, Y, E, options, values)
%
%   y and e may be n-by-m: m spectra, one per column. x is one column for all
%   spectra or has m columns; options and values are shared. Column j of yout
%   and eout is, bit for bit, what spectrum j alone gives.
%   An n-by-0 Y and E (no spectra selected) give n-by-0 yout and eout.
%   options and values serve every spectrum: a matrix ends the call (notMatched).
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
%   Errors (identifier tofspec:deglitch:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input (notNumeric), an input that is not a
%   full real double array (notDouble), a row vector x or y (notColumn), an
%   input too short for y or the options (tooShort), options outside 0 to 15
%   (options), x of another length than y or one more, or e of another length
%   than y (notMatched), a NaN in x (notFinite; x may descend), or every point
%   removed, an empty y included
%   (status: "All data removed by UNSPIKE (IERR = ...").
%
%   Example:
%     [yout, eout] = deglitch((1:5)', [1; 10; 1; 10; 1], ones(5, 1), [0 0 1 0], [0 0 2 0])
%
%   See also GRADONE, GRADTWO.

%!test
%! % Point data: a spike 10 times its neighbours is replaced by their mean.
%! [yout, eout] = deglitch ((1:5)', [1; 1; 10; 1; 1], ones (5, 1), [0 0 1 0], [0 0 2 0]);
%! assert (yout, ones (5, 1));
%! assert (eout, [1; 1; sqrt(0.5); 1; 1]);
%!test
%! % Histogram data: the same, at the bin centres 1 to 5.
%! [yout, eout] = deglitch ((0.5:5.5)', [1; 1; 10; 1; 1], ones (5, 1), [0 0 1 0], [0 0 2 0]);
%! assert (yout, ones (5, 1));
%! assert (eout, [1; 1; sqrt(0.5); 1; 1]);
%!test
%! % The demo's smooth curve keeps every point but its two spikes.
%! x = (0:0.25:10)';  y = 2 + sin (x);  y([12 29]) = [9; 11];
%! [yout, ~] = deglitch (x, y, 0.2 * ones (size (y)), [0 0 1 0], [0 0 3 0]);
%! assert (find (yout != y), [12; 29]);
%!error id=tofspec:deglitch:nargin [yout, eout] = deglitch ((1:5)', ones (5, 1), ones (5, 1), [0 0 1 0]);
%!error id=tofspec:deglitch:notColumn [yout, eout] = deglitch ((1:5)', ones (1, 5), ones (5, 1), [0 0 1 0], [0 0 2 0]);
%!error id=tofspec:deglitch:notMatched [yout, eout] = deglitch ((1:11)', ones (5, 1), ones (5, 1), [0 0 1 0], [0 0 2 0]);

%!test
%! % A matrix of spectra: each column is its own call.
%! Y = [1 1; 1 1; 9 1; 1 7; 1 1];
%! [yout, eout] = deglitch ((1:5)', Y, ones (5, 2), [0; 0; 0; 2], [0; 0; 0; 3]);
%! [y2, e2] = deglitch ((1:5)', Y(:, 2), ones (5, 1), [0; 0; 0; 2], [0; 0; 0; 3]);
%! assert ([yout(:, 2), eout(:, 2)], [y2, e2]);

%!demo
%! % Two spikes removed by the ratio test (over 3 times both neighbours).
%! x = (0:0.25:10)';  y = 2 + sin (x);  y([12 29]) = [9; 11];  e = 0.2 * ones (size (y));
%! [yout, eout] = deglitch (x, y, e, [0 0 1 0], [0 0 3 0]);
%! errorbar (x, y, e, 'b.-');
%! hold on
%! errorbar (x, yout, eout, 'r.-');
%! hold off
%! legend ('before', 'after');
%! xlabel ('x');  ylabel ('y');
%! title ('deglitch: spikes replaced by interpolation');
