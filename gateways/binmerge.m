% BINMERGE  Regroup histogram data by merging adjacent bins, with errors.
%
%   [xout, yout, eout] = binmerge(x, y, e, xlo, dx, xhi)
%
%   x    bin boundaries, ascending (one more than the signal values)
%   y    signal as a density (per unit of x); e its standard errors (as many as y)
%   xlo, xhi  range to regroup; only complete input bins inside it are used
%   dx   dx >= 0: each new bin is the first run of input bins at least dx wide;
%        dx < 0: each new bin's upper boundary is at least (1 - dx) times its
%        lower one (logarithmic; needs xlo > 0)
%   xout new boundaries (input boundaries, starting at the first one not below
%        xlo); yout the width-weighted mean of the merged densities, eout their
%        errors combined in quadrature with the same weights
%
%   Input bins are never split, so the merged bins keep their counts (signal
%   times width). Input bins left at the top that cannot reach the width before
%   xhi are dropped; dx = 0 keeps every complete input bin in the range. x and y
%   must be column vectors (pass x(:)); e is read for its elements.
%
%   Merged bins have independent errors when the data's bins do. Data rebinned
%   onto finer bins (gridcopy, gridlay) do not: their new bins share the errors
%   of the old ones, and merging them again gives too small an error (one bin of
%   100 +- 10 split into ten and merged back gives 100 +- 3.16). Merge the data
%   as measured, integrate (areasum) before rebinning finer, or rebin onto
%   coarser bins.
%
%   Matrix of spectra: [xout, yout, eout] = binmerge(x, Y, E, xlo, dx, xhi)
%
%   y and e may be n-by-m: m spectra, one per column. x is one column for all
%   spectra or has m columns; xlo, dx and xhi are shared. Column j of each
%   output is, bit for bit, what spectrum j alone gives. xout is one column
%   when x is shared, else one column per spectrum, shorter ones padded at
%   their end with NaN (yout and eout too).
%   An n-by-0 Y and E (no spectra selected) give xout, yout and eout of no columns.
%   xlo, dx and xhi serve every spectrum: a matrix ends the call (notMatched).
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
%   Errors (identifier tofspec:binmerge:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input (notNumeric), an input that is not a
%   full real double array (notDouble), a row vector x or y (notColumn), e
%   shorter than y, an empty xlo, dx or xhi, or x of no more boundaries than y
%   has values (tooShort), e longer than y (notMatched), x with a NaN or a
%   boundary below the one before (notAscending), a NaN xlo, dx or xhi
%   (notFinite), or a regrouping problem (status), such as xlo >= xhi, no
%   complete bin in the range, or x longer than y plus one; the problem is
%   printed on the line before.
%
%   Example:
%     [xout, yout, eout] = binmerge((0:5)', (1:5)', ones(5, 1), 0, 2, 5)
%
%   See also GRIDCOPY, GRIDLAY.

%!test
%! % Unit bins merged in pairs from 0; the last bin cannot reach width 2 before 5.
%! [xout, yout, eout] = binmerge ((0:5)', (1:5)', ones (5, 1), 0, 2, 5);
%! assert (xout, [0; 2; 4]);
%! assert (yout, [1.5; 3.5]);
%! assert (eout, [sqrt(0.5); sqrt(0.5)]);
%!test
%! % The counts of the merged bins are kept.
%! x = [0; 0.5; 1; 2; 3.5; 4; 6];  y = [4; 2; 1; 3; 2; 1];
%! [xout, yout, eout] = binmerge (x, y, ones (6, 1), 0, 1, 6);
%! assert (xout, [0; 1; 2; 3.5; 6]);
%! assert (yout .* diff (xout), [3; 1; 4.5; 3]);
%!error id=tofspec:binmerge:nargin [xout, yout, eout] = binmerge ((0:5)', (1:5)', ones (5, 1), 0, 2);
%!error id=tofspec:binmerge:notColumn [xout, yout, eout] = binmerge ((0:5)', 1:5, ones (5, 1), 0, 2, 5);
%!error id=tofspec:binmerge:notFinite [xout, yout, eout] = binmerge ((0:5)', (1:5)', ones (5, 1), NaN, 2, 5);

%!test
%! % A shared x gives one xout for every spectrum.
%! [xout, yout, eout] = binmerge ((0:4)', [1 2; 3 4; 5 6; 7 8], ones (4, 2), 0, 2, 4);
%! assert (xout, [0; 2; 4]);
%! assert (yout, [2 3; 6 7]);

%!demo
%! % Narrow, noisy bins merged until each new bin is at least 1 wide.
%! x = (0:0.2:8)';  c = (x(1:end-1) + x(2:end)) / 2;
%! y = 5 + 4 * exp (-(c - 4).^2) + cos (17 * c);  e = 0.5 * ones (size (y));
%! [xout, yout, eout] = binmerge (x, y, e, 0, 1, 8);
%! centre = @(b) (b(1:end-1) + b(2:end)) / 2;
%! h = stairs (x, [y; y(end)], 'b');
%! hold on
%! errorbar (c, y, e, 'b.');
%! h(2) = stairs (xout, [yout; yout(end)], 'r', 'linewidth', 2);
%! errorbar (centre (xout), yout, eout, 'r.');
%! hold off
%! legend (h, 'before', 'after');
%! xlabel ('x');  ylabel ('signal per unit of x');
%! title ('binmerge: bins merged to widths of 1 or more');
