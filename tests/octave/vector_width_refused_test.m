% A vector width asked for through TOFSPEC_VECTOR_WIDTH that names no width, or one
% the processor lacks, ends every call of every module, before it reads an input,
% with an error naming the request and the widths the processor has (and, for a
% word that is no width, every width there is), never with an illegal instruction
% and never at another width unsaid. The case of a width's letters does not count.
% Each module reads the variable at its first call. Where the session starts without
% it, this script sets it to a word that names no width before calling any; ctest's
% second entry starts it with AVX512, which a processor without AVX-512 refuses as
% lacking and one with it runs: then every call ends as it would without the
% variable.
widths = {'baseline', 'avx2', 'avx512'};
request = getenv('TOFSPEC_VECTOR_WIDTH');
if isempty(request)
  request = 'avx3';
  setenv('TOFSPEC_VECTOR_WIDTH', request);
end
asked = find(strcmpi(request, widths));

% How many of the widths this processor has, as the modules count them (the
% features target("avx2") and target("avx512f") enable), from the flags Linux
% reports for it; a processor without such a line (aarch64) has the baseline only.
% Without /proc/cpuinfo, or under valgrind, whose processor is not the
% machine's, each count may be the one.
counts = 1:numel(widths);
if exist('/proc/cpuinfo', 'file') && isempty(strfind(getenv('LD_PRELOAD'), 'vgpreload'))
  listed = regexp(fileread('/proc/cpuinfo'), '(?m)^flags\s*:([^\n]*)', 'tokens', 'once');
  flags = {};
  if ! isempty(listed)
    flags = strsplit(strtrim(listed{1}));
  end
  avx2 = all(ismember({'pni', 'ssse3', 'sse4_1', 'sse4_2', 'popcnt', 'avx', 'avx2'}, ...
                      flags));
  avx512 = avx2 && all(ismember({'fma', 'f16c', 'avx512f'}, flags));
  counts = 1 + avx2 + avx512;
end

% The refusals a processor with each possible count gives, and whether one runs
% the request.
no_width = 'TOFSPEC_VECTOR_WIDTH=%s is not a width (the widths are %s; this processor has %s).';
lacking = 'TOFSPEC_VECTOR_WIDTH=%s is not a width this processor has (it has %s).';
named = @(n) strjoin(widths(1:n), ', ');
refusals = {};
runs = false;
for has = counts
  if isempty(asked)
    refusals{end + 1} = sprintf(no_width, request, named(numel(widths)), named(has));
  elseif asked > has
    refusals{end + 1} = sprintf(lacking, request, named(has));
  else
    runs = true;
  end
end

x = (1:8)';
calls = {
  '[a, b] = gridcopy(x, x, x, x)'
  '[a, b, c] = gridlay(x, x, x, [1; 0.5; 8])'
  '[a, b, c] = binmerge(x, x(1:7), x(1:7), 1, 2, 8)'
  '[a, b] = areasum(x, x, x, 1, 8)'
  '[a, b] = gradone(x, x, x)'
  '[a, b] = gradtwo(x, x, x)'
  '[a, b, c] = axisconv(x, x, x, ''t'', ''w'', 1, 0, 1, 0, 0)'
  '[a, b] = deglitch(x, x, x, 1)'
  % Also a call that would fail its own checks: the width is refused first.
  '[a, b] = gradone(x, x)'
};
called = {};
for k = 1:numel(calls)
  called{end + 1} = regexp(calls{k}, '= (\w+)\(', 'tokens', 'once'){1};
  try
    eval([calls{k} ';']);
    tally(runs, [calls{k} ': returned']);
  catch err
    if ! strcmp(err.identifier, ['tofspec:' called{end} ':vectorWidth'])
      tally(runs, sprintf('%s: identifier "%s"', calls{k}, err.identifier));
      continue;
    end
    text = strip_module(err.message);
    tally(any(strcmp(text, refusals)), ...
          sprintf('%s:\n  got      "%s"\n  expected "%s"', calls{k}, text, ...
                  strjoin(refusals, '" or "')));
  end
end
tally(numel(unique(called)) == 8, 'every module is called');
finish_tests();
