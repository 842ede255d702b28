% Many spectra: 10,000 time-of-flight spectra of 2,000 bins, as from the
% detectors of a direct-geometry instrument, each cleaned of glitches
% (deglitch), converted to energy transfer (axisconv) and rebinned onto one
% common grid (gridlay); first one after the other, then spread over the
% processor's cores with parcellfun of Octave's parallel package (Debian
% octave-parallel). The modules keep no state between calls, so every
% spectrum's result is the same either way; MATLAB's parfor spreads such a
% loop the same way.
%
%   octave-cli --path build/mex examples/many_spectra.m
%
% TOFSPEC_SPECTRA sets another number of spectra, TOFSPEC_WORKERS another number
% of workers (default: the processor's cores). The work of a block of
% detectors is examples/reduce_detectors.m (parcellfun's workers see functions
% on the path, not those defined in a script); it reads (here: makes) its own
% spectra, since sending 320 MB of spectra to the workers through pipes would
% take longer than reducing them. Both runs go through the same blocks.

count = str2double(getenv('TOFSPEC_SPECTRA'));
if isnan(count)
  count = 10000;
end
addpath(fileparts(mfilename('fullpath')));
printf('%d spectra of 2000 bins: deglitch, axisconv ("t" -> "w", mode 1), gridlay\n', count);
cores = str2double(getenv('TOFSPEC_WORKERS'));
if isnan(cores)
  cores = nproc();
end
edges = round(linspace(0, count, 4 * cores + 1));
blocks = arrayfun(@(b) edges(b) + 1:edges(b + 1), 1:4 * cores, 'UniformOutput', false);

tic;
S = cell(size(blocks));
dS = cell(size(blocks));
intact = cell(size(blocks));
for b = 1:numel(blocks)
  [S{b}, dS{b}, intact{b}] = reduce_detectors(blocks{b}, count);
end
sequential = toc;
printf('one after the other: %.2f s (%.0f us per spectrum)\n', sequential, ...
       1e6 * sequential / count);
if !all([intact{:}])
  error('many_spectra: deglitch changed more than the glitch put in, in %d spectra', ...
        nnz(![intact{:}]));
end
printf('deglitch replaced the glitch put into each spectrum and no other point\n');

try
  pkg load parallel
catch
  printf('parallel package not installed (Debian octave-parallel): parallel run skipped\n');
  return;
end
% The workers start with the first call; a session keeps them.
tic;
parcellfun(cores, @(d) d, num2cell(1:cores), 'VerboseLevel', 0);
printf('starting %d workers: %.2f s\n', cores, toc);
tic;
[P, dP] = parcellfun(cores, @(d) reduce_detectors(d, count), blocks, ...
                     'UniformOutput', false, 'VerboseLevel', 0);
parallel = toc;
printf('parcellfun over %d cores: %.2f s, %.1f times as fast\n', cores, parallel, ...
       sequential / parallel);
if !isequal(S, P) || !isequal(dS, dP)
  error('many_spectra: the parallel results differ from the sequential ones');
end
printf('every spectrum is the same either way\n');
