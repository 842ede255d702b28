% A vector width asked for through TOFSPEC_VECTOR_WIDTH that names no width, or one
% the processor lacks, ends every call of every module, before it reads an input,
% with an error naming the request and the widths the processor has, never with an
% illegal instruction and never at another width unsaid. Each module reads the
% variable at its first call: this session sets it before calling any.
setenv('TOFSPEC_VECTOR_WIDTH', 'avx3');
pattern = ['^TOFSPEC_VECTOR_WIDTH=avx3 is not a width this processor has ' ...
           '\(it has baseline(, avx2(, avx512)?)?\)\.$'];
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
    tally(false, [calls{k} ': returned']);
  catch err
    text = strip_module(err.message);
    tally(!isempty(regexp(text, pattern, 'once')), ...
          sprintf('%s:\n  got "%s"', calls{k}, text));
    tally(strcmp(err.identifier, ['tofspec:' called{end} ':vectorWidth']), ...
          sprintf('%s: identifier "%s"', calls{k}, err.identifier));
  end
end
tally(numel(unique(called)) == 8, 'every module is called');
finish_tests();
