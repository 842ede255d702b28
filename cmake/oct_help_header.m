% Writes the header that gives a native module its help text: exactly what this
% Octave's own get_help_text reads from the module's .m, as a C++ string.
%   octave-cli cmake/oct_help_header.m <module.m> <header>
% (run by cmake/OctaveOct.cmake; Octave's help reads a .oct file's text from the
% file itself, never from a .m beside it).
args = argv();
source_m = args{end - 1};
header = args{end};
[folder, name] = fileparts(source_m);
addpath(folder);
[text, format] = get_help_text(name);
if !strcmp(format, 'plain text') || isempty(text)
  error('oct_help_header: %s has no plain-text help (%s)', source_m, format);
end
lines = strsplit(text, "\n", 'CollapseDelimiters', false);
fid = fopen([header '.part'], 'w');
fprintf(fid, '#pragma once\n// Made by the build from gateways/%s.m; do not edit.\n', name);
fprintf(fid, 'inline constexpr const char* tofspec_help =\n');
for k = 1:numel(lines)
  piece = lines{k};
  if k < numel(lines)
    piece = [piece "\n"];
  elseif isempty(piece)
    continue;
  end
  escaped = '';
  for c = double(piece)
    if c == 10
      escaped = [escaped '\n'];
    elseif c == 92
      escaped = [escaped '\\'];
    elseif c == 34
      escaped = [escaped '\"'];
    elseif c >= 32 && c < 127
      escaped = [escaped char(c)];
    else
      escaped = [escaped sprintf('\\%03o', c)];
    end
  end
  fprintf(fid, '    "%s"\n', escaped);
end
fprintf(fid, '    "";\n');
fclose(fid);
movefile([header '.part'], header);
