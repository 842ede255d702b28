% tofspec: one-dimensional neutron time-of-flight spectra
% Version 0.1.0 (R2017b) 21-Dec-2026
%
% Each spectrum is three column vectors: x (abscissae or bin boundaries), y (the
% signal) and e (its standard errors). A matrix y (and e) is a set of spectra,
% one per column, all taken in one call on all cores.
%
% Rebinning and regrouping (histogram data)
%   gridcopy - Rebin histogram data onto new bin boundaries, with errors.
%   gridlay  - Build bin boundaries from a descriptor and rebin onto them.
%   binmerge - Regroup histogram data by merging adjacent bins, with errors.
%
% Integrals and derivatives (histogram or point data)
%   areasum  - Integral of a spectrum between two limits, with its error.
%   gradone  - First derivative of a spectrum, with its errors.
%   gradtwo  - Second derivative of a spectrum, with its errors.
%
% Units and spikes
%   axisconv - Convert a histogram spectrum to another time-of-flight unit.
%   deglitch - Remove spikes and values outside limits from a spectrum.
%
% help <function> gives its calling form, arguments, errors and an example;
% in Octave, demo <function> draws it at work and test <function> checks it.

%!test
%! % Every function of the toolbox is on the path, as a compiled module.
%! for name = {'areasum', 'axisconv', 'binmerge', 'deglitch', 'gradone', 'gradtwo', ...
%!             'gridcopy', 'gridlay'}
%!   assert (exist (name{1}), 3);
%! end
