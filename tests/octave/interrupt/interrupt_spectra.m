function [t, Y, E, angles] = interrupt_spectra(m)
  % INTERRUPT_SPECTRA  m detectors of two time bins each, one angle apiece: a
  % conversion of them all spends its time on spectra, not on their elements,
  % and lasts seconds in little memory.
  t = [4000; 6000; 8000];
  Y = ones(2, m);
  E = 0.1 * Y;
  angles = linspace(0.5, 1.5, m)';
end
