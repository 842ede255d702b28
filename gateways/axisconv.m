% AXISCONV  Converts a histogram spectrum to another unit of a time-of-flight
% neutron experiment.
%
%   [xout, yout, eout] = axisconv(x, y, e, units_in, emode, delta, x1, x2, ...
%                                 twotheta, efix, units_out)
%
%   x          bin boundaries in units_in, ascending
%   y, e       signal per unit of x and its errors, one per bin (numel(x) - 1)
%   units_in, units_out   unit codes (below), in any case; blanks around a code
%              are ignored, and only the first 10 characters are read; a
%              character array, or in MATLAB a string scalar ("t")
%   emode      0 elastic, 1 direct geometry (incident energy efix), 2 indirect
%              geometry (final energy efix); rounded to the nearest whole number
%   delta      time offset (us): a recorded time t is a flight time t - delta
%   x1, x2     primary and secondary flight paths (m)
%   twotheta   scattering angle (radians)
%   efix       the fixed energy (meV); not used in mode 0
%   xout       boundaries in units_out, ascending; yout, eout the signal per
%              unit of xout and its errors, so yout .* abs(diff(xout)) keeps the
%              counts y .* abs(diff(x)) of each bin (errors scale like y)
%
%   Unit codes:
%     every mode  t    time-of-flight (us)       v    neutron speed (m/s)
%                 tau  inverse speed (s/m)       lam  wavelength (Angstrom)
%                 k    wavevector (1/Angstrom)   e    energy (meV)
%     mode 0      d    d-spacing (Angstrom)
%                 q    momentum transfer (1/Angstrom); sq its square (1/Angstrom^2)
%     mode 1      v2 tau2 lam2 k2 e2   as v to e: the scattered neutron
%     mode 2      v1 tau1 lam1 k1 e1   as v to e: the incident neutron
%     modes 1, 2  w    energy transfer (meV)     wn   energy transfer (1/cm)
%                 thz  energy transfer (THz)
%                 q, q+, q-      momentum transfer (1/Angstrom)
%                 sq, sq+, sq-   its square (1/Angstrom^2)
%   In modes 1 and 2, v to e name the neutron whose energy varies (on x2 in
%   mode 1, on x1 in mode 2), and Q^2 = ki^2 + kf^2 - 2 ki kf cos(twotheta).
%   Up to 90 degrees each Q above its smallest value has two energy transfers:
%   q, q+, sq, sq+ take the larger, q-, sq- the smaller. Beyond 90 degrees each
%   Q from kfix up (efix = 2.0721 kfix^2) has one, which every code takes;
%   converting q to q- (the codes of the two branches) is still refused.
%
%   Only the boundaries that convert are kept, with the bins between them: times
%   after delta (and after the fixed-energy leg in modes 1 and 2), energy
%   transfers below efix (mode 1) or above -efix (mode 2), Q that can be reached
%   on the code's branch. The same code in and out returns the spectrum as it is.
%   x must be a column vector (pass x(:)); y and e are read for their elements.
%
%   Matrix of spectra: [xout, yout, eout] = axisconv(x, Y, E, units_in, emode, delta, ...)
%
%   y and e may be n-by-m: m spectra, one per column (detectors). x is one
%   column for all spectra or has m columns; delta, x1, x2, twotheta and efix
%   are each a scalar or m values, one per detector; emode and the units are
%   shared. Column j of each output is, bit for bit, what spectrum j alone
%   gives. xout is one column when x and all five parameters are shared, else
%   one column per spectrum; spectra that keep ranges of different lengths are
%   padded at their end with NaN (yout and eout too).
%   An n-by-0 Y and E (no spectra selected) give xout, yout and eout of no columns.
%   emode serves every spectrum: a matrix ends the call (notMatched).
%   Beside one spectrum, x has one column and delta, x1, x2, twotheta and efix
%   one value each: more would be meant for spectra the call does not have
%   (notMatched).
%   A per-spectrum x whose column ends in NaN rows ends that spectrum's grid
%   there (its rows of y and e beyond are not read), so the padded outputs of
%   axisconv, gridlay and binmerge feed in as they are. Inputs whose sizes do
%   not agree end the call (notMatched); the lowest-numbered failing spectrum
%   ends it with its usual text behind its number ("Spectrum 12: ..."), and a
%   line printed by many spectra is printed once, with how many printed it.
%   Large calls run on all cores (TOFSPEC_NUM_THREADS=k caps the threads).
%
%   Errors (identifier tofspec:axisconv:<what>): wrong input or output count
%   (nargin, nargout), a non-numeric input or a unit that is not text
%   (notNumeric, notChar), an input that is not a full real double array
%   (notDouble), a row vector x (notColumn), y or e shorter than numel(x) - 1,
%   x of fewer than 2 boundaries beside a non-empty y or an empty parameter
%   (tooShort), y or e longer (notMatched), x with a NaN or a
%   value below the one before where the units differ (notAscending).
%   Parameters that are NaN or infinite, units or ranges that do not fit
%   print a line starting "ERROR: " and end the call with
%   "Problems with input pars" (status).
%
%   Example:
%     % elastic scattering, 14 m of flight: time-of-flight (us) to wavelength
%     [lam, y, e] = axisconv((1000:1000:5000)', ones(4, 1), ones(4, 1), 't', ...
%                            0, 0, 10, 4, 0.5, 0, 'lam')
%
%   See also GRIDLAY, GRIDCOPY, BINMERGE, DEGLITCH.

%!test
%! % Elastic, 14 m of flight: wavelength (Angstrom) = 3956.034 / speed (m/s), and
%! % every bin keeps its counts.
%! t = (1000:1000:5000)';
%! [lam, y, e] = axisconv (t, ones (4, 1), ones (4, 1), 't', 0, 0, 10, 4, 0.5, 0, 'lam');
%! assert (lam, 3956.034 ./ (14 ./ (t * 1e-6)), -1e-6);
%! assert (y .* diff (lam), diff (t), -1e-12);
%! assert (e, y);
%!test
%! % The same unit in and out: the spectrum as it is.
%! t = (1000:1000:5000)';  y = [1; 2; 3; 4];
%! [xout, yout, eout] = axisconv (t, y, y / 10, 'T ', 1, 0, 10, 4, 0.5, 50, 't');
%! assert ([xout; yout; eout], [t; y; y / 10]);
%!error id=tofspec:axisconv:nargin [xout, yout, eout] = axisconv ((1000:1000:5000)', ones (4, 1), ones (4, 1), 't', 0, 0, 10, 4, 0.5, 0);
%!error id=tofspec:axisconv:notColumn [xout, yout, eout] = axisconv (1000:1000:5000, ones (4, 1), ones (4, 1), 't', 0, 0, 10, 4, 0.5, 0, 'lam');
%!error id=tofspec:axisconv:notAscending [xout, yout, eout] = axisconv ((5000:-1000:1000)', ones (4, 1), ones (4, 1), 't', 0, 0, 10, 4, 0.5, 0, 'lam');

%!test
%! % Each detector its own angle: one column each, as its own call gives.
%! x = (1000:1000:5000)';  Y = ones (4, 2);
%! [xo, yo, eo] = axisconv (x, Y, Y, 't', 0, 0, 10, 4, [0.5; 1], 0, 'q');
%! [x2, y2, e2] = axisconv (x, Y(:, 2), Y(:, 2), 't', 0, 0, 10, 4, 1, 0, 'q');
%! assert ([xo(:, 2); yo(:, 2); eo(:, 2)], [x2; y2; e2]);

%!demo
%! % One detector of a direct-geometry spectrometer (50 meV in, 10 m to the sample,
%! % 4 m on to the detector at 30 degrees): time-of-flight to energy transfer.
%! t = (4300:20:6500)';  c = (t(1:end-1) + t(2:end)) / 2;
%! y = 1 + 40 * exp (-((c - 4527) / 40).^2) + 8 * exp (-((c - 5200) / 120).^2);
%! e = sqrt (y) / 2;
%! [w, yw, ew] = axisconv (t, y, e, 't', 1, 0, 10, 4, pi / 6, 50, 'w');
%! centre = @(b) (b(1:end-1) + b(2:end)) / 2;
%! subplot (2, 1, 1);
%! stairs (t, [y; y(end)], 'b');  hold on;  errorbar (c, y, e, 'b.');  hold off
%! ylabel ('signal per us');  title ('before: time-of-flight (us)');
%! subplot (2, 1, 2);
%! stairs (w, [yw; yw(end)], 'r');  hold on;  errorbar (centre (w), yw, ew, 'r.');  hold off
%! ylabel ('signal per meV');  xlabel ('after: energy transfer (meV)');
