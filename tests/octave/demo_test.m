% The demo as `make demo` runs it, but without its figure: it prints its table,
% and what it finds agrees with what it put into its instrument.
addpath(fullfile(fileparts(mfilename('fullpath')), '..', '..', 'examples'));
printed = evalc('tofspec_demo('''')');
lines = strsplit(printed, "\n");
for step = {'deglitch', 'axisconv', 'gridlay', 'binmerge', 'areasum', 'gradone'}
  tally(any(strncmp(lines, ['  ' step{1} ' '], numel(step{1}) + 3)), ...
        sprintf('the table has a %s line:\n%s', step{1}, printed));
end
tally(isempty(strfind(printed, 'Figure')), 'no figure asked for, none made or skipped');

% Each result read back from its line: {pattern, check of the numbers, meaning}.
checks = {
  'deglitch +(\d+) points replaced, (\d+) of the (\d+) glitches put in, (\d+) other points', ...
  @(v) v(1) == v(3) && v(2) == v(3) && v(4) == 0, ...
  'every glitch put in is removed, and no other point of the instrument changes'
  'counts (\d+) in time, (\d+) in energy transfer', ...
  @(v) v(1) == v(2), 'the conversion keeps the counts'
  'elastic line centre within ([\d.]+) meV of 0 in every detector', ...
  @(v) v < 0.2, 'every detector sees its elastic line at 0 meV'
  'elastic line (\d+) \+- (\d+) counts \((\d+) drawn', ...
  @(v) abs(v(1) - v(3)) < 3 * v(2), 'the elastic area is the counts drawn'
  'excitation at w = ([\d.]+) \+- ([\d.]+) meV \(put in ([\d.]+)\)', ...
  @(v) v(2) > 0 && abs(v(1) - v(3)) < 3 * v(2), 'the excitation is where it was put'
};
for k = 1:rows(checks)
  values = str2double(regexp(printed, checks{k, 1}, 'tokens', 'once'));
  tally(~isempty(values) && all(isfinite(values)) && checks{k, 2}(values), ...
        sprintf('%s:\n%s', checks{k, 3}, printed));
end

% A figure that cannot be written (its folder would be a file) is reported, with
% or without a graphics toolkit, and the demo still ends normally.
blocker = tempname();
fclose(fopen(blocker, 'w'));
printed = evalc('tofspec_demo(fullfile(blocker, ''demo.png''))');
delete(blocker);
tally(~isempty(strfind(printed, '  gradone ')), 'the table comes before the figure');
tally(~isempty(regexp(printed, '\nFigure skipped: [^\n]+\n$', 'once')), ...
      sprintf('the figure is reported skipped:\n%s', printed));
finish_tests();
