% The examples as users copy and run them: every ```octave block of README.md (but
% those marked "not run", which set up a session or need the installed package),
% in order in one workspace, and every script of examples/ at a small size. Where
% an example plants glitches, it must replace those and change no other point.
root = fileparts(fileparts(fileparts(mfilename('fullpath'))));
addpath(fullfile(root, 'examples'));

function [code, skipped] = readme_blocks(text)
  % The ```octave blocks of a Markdown text, joined, and how many were marked not
  % to run by a "<!-- not run" line just before their fence.
  lines = strsplit(text, "\n", "CollapseDelimiters", false);
  code = {}; skipped = 0; inside = false; keep = true;
  for k = 1:numel(lines)
    if ~inside && strcmp(strtrim(lines{k}), '```octave')
      inside = true;
      keep = k == 1 || isempty(regexp(lines{k - 1}, '^<!-- not run', 'once'));
      skipped = skipped + ~keep;
    elseif inside && strcmp(strtrim(lines{k}), '```')
      inside = false;
    elseif inside && keep
      code{end + 1} = lines{k};
    end
  end
  code = strjoin(code, "\n");
end

function result = run_readme(tofspec_readme_code__)
  % The README's code in a workspace of its own, and the variables it left.
  tofspec_readme_printed__ = evalc(tofspec_readme_code__);
  result = struct('printed', tofspec_readme_printed__);
  for name = {'Y', 'E', 'y1', 'glitches', 'line_at', 'err', 't'}
    if exist(name{1}, 'var')
      result.(name{1}) = eval(name{1});
    end
  end
end

function ok = only_glitches(before, after, glitches)
  % True when after differs from before exactly at the positions glitches.
  ok = isequal(find(after ~= before), sort(glitches(:)));
end

[code, skipped] = readme_blocks(fileread(fullfile(root, 'README.md')));
tally(skipped >= 3 && ~isempty(strfind(code, 'deglitch(')), ...
      sprintf('the README has blocks to run and blocks not run (%d)', skipped));
lastwarn('');
try
  readme = run_readme(code);
  tally(isempty(lastwarn()), sprintf('the README examples warned: %s', lastwarn()));
catch failure
  readme = struct();
  tally(false, sprintf('the README examples failed: %s', failure.message));
end
if all(isfield(readme, {'Y', 'y1', 'glitches', 'line_at'}))
  tally(only_glitches(readme.Y, readme.y1, readme.glitches), ...
        'the README: deglitch replaces the glitches it planted and no other point');
  tally(max(abs(readme.line_at)) < 0.1, ...
        sprintf('the README: every elastic line at 0 meV (largest %g)', max(abs(readme.line_at))));
  % The check bites: the ratio test that an options(4) of 2 switches on changes
  % many more points of the same spectra.
  [y_ratio, ~] = deglitch(readme.t, readme.Y, readme.E, [0; 0; 0; 2], [0; 0; 0; 3]);
  tally(~only_glitches(readme.Y, y_ratio, readme.glitches), ...
        'the check fails for a setting that changes more than the glitches');
else
  tally(false, 'the README leaves Y, y1, glitches and line_at to check');
end
tally(isfield(readme, 'err') && strcmp(readme.err.identifier, 'tofspec:gradone:nargin'), ...
      'the README: the error example gives tofspec:gradone:nargin');
printed = '';
if isfield(readme, 'printed'), printed = readme.printed; end
tally(~isempty(regexp(printed, '(\d+) points replaced, \1 of them glitches', 'once')), ...
      sprintf('the README prints the glitches it replaced:\n%s', printed));

% The scripts, each in a session of its own size: {script, environment, lines
% its printout must hold}.
scripts = {
  'whole_instrument.m', {'TOFSPEC_SPECTRA', '300'}, ...
  {'deglitch replaced the 30 glitches and no other point', 'the same bits either way'}
  'many_spectra.m', {'TOFSPEC_SPECTRA', '40', 'TOFSPEC_WORKERS', '2'}, ...
  {'replaced the glitch put into each spectrum and no other point'}
  'deglitch_settings.m', {'TOFSPEC_SPECTRA', '200'}, {'significance test, 6 error bars'}
};
% Under AddressSanitizer, Octave's parallel package reads freed memory as its
% workers' session exits, whatever ran in it: many_spectra's loop runs here,
% through reduce_detectors, without the package.
if ~isempty(strfind(getenv('LD_PRELOAD'), 'libasan'))
  scripts(strcmp(scripts(:, 1), 'many_spectra.m'), :) = [];
  [~, ~, intact] = reduce_detectors(1:40, 40);
  tally(all(intact), 'reduce_detectors replaces the glitch of each spectrum and no other point');
end
octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
modules = fileparts(which('deglitch'));           % the kind of module under test
for k = 1:rows(scripts)
  environment = scripts{k, 2};
  settings = '';
  for v = 1:2:numel(environment)
    settings = [settings sprintf('%s=%s ', environment{v}, environment{v + 1})];
  end
  command = sprintf('%s%s --no-history --quiet --norc --path "%s" "%s" 2>&1', settings, ...
                    octave, modules, fullfile(root, 'examples', scripts{k, 1}));
  [status, printed] = system(command);
  tally(status == 0, sprintf('%s ran:\n%s', scripts{k, 1}, printed));
  for expected = scripts{k, 3}
    tally(~isempty(strfind(printed, expected{1})), ...
          sprintf('%s prints "%s":\n%s', scripts{k, 1}, expected{1}, printed));
  end
end

% deglitch_settings.m's own numbers: the significance test at 6 error bars leaves
% every point of the few counts but the glitches.
row = regexp(printed, 'significance test, 6 error bars +(\d+) +(\d+) +(\d+)', 'tokens', 'once');
tally(numel(row) == 3 && str2double(row{1}) == 20 && all(str2double(row(2:3)) == 0), ...
      sprintf('the significance test at 6 replaces the 20 glitches alone:\n%s', printed));
finish_tests();
