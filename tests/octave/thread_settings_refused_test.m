% A TOFSPEC_NUM_THREADS or TOFSPEC_THREAD_ELEMENTS that is not a positive whole
% number ends every call of every module, before it reads an input, with an error
% naming the variable and its value: a typo never silently means the default.
% Digits with blanks around them are a number; empty is the default. Both are
% read at every call, so this session sets them between calls.
x = (1:8)';
calls = {
  '[a, b] = gridcopy(x, x(1:7), x(1:7), x)'
  '[a, b, c] = gridlay(x, x(1:7), x(1:7), [2; 0; 7])'
  '[a, b, c] = binmerge(x, x(1:7), x(1:7), 1, 2, 8)'
  '[a, b] = areasum(x, x, x, 1, 8)'
  '[a, b] = gradone(x, x, x)'
  '[a, b] = gradtwo(x, x, x)'
  '[a, b, c] = axisconv(6000 + 50 * x, x(1:7), x(1:7), ''t'', 1, 3, 10, 2.5, 1, 20, ''w'')'
  '[a, b] = deglitch(x, x, x, [0; 0; 0; 2], [0; 0; 0; 3])'
  % Also a call that would fail its own checks: the setting is refused first.
  '[a, b] = gradone(x, x)'
};
threads = 'TOFSPEC_NUM_THREADS=%s is not a positive whole number.';
elements = 'TOFSPEC_THREAD_ELEMENTS=%s is not a positive whole number.';
refused = {
  threads,  'abc'
  threads,  '0'
  threads,  '-1'
  threads,  '+4'
  threads,  '1e3'
  elements, '4x'
  elements, '2.5'
  elements, ' '
};
for r = 1:rows(refused)
  [text, value] = refused{r, :};
  variable = strtok(text, '=');
  setenv(variable, value);
  for k = 1:numel(calls)
    module = regexp(calls{k}, '= (\w+)\(', 'tokens', 'once'){1};
    expect_refusal(calls{k}, sprintf(text, value), ['tofspec:' module ':threads']);
  end
  setenv(variable, '');
end

% Accepted values: every call returns, or fails its own checks as it would.
accepted = {' 4', '4 ', sprintf('\t2\t'), '007', '99999999999999999999', ''};
for v = 1:numel(accepted)
  for variable = {'TOFSPEC_NUM_THREADS', 'TOFSPEC_THREAD_ELEMENTS'}
    setenv(variable{1}, accepted{v});
    for k = 1:numel(calls) - 1
      try
        eval([calls{k} ';']);
        tally(true, '');
      catch err
        tally(false, sprintf('%s with %s="%s": %s', calls{k}, variable{1}, ...
                             accepted{v}, err.message));
      end
    end
    expect_identifier(calls{end}, 'tofspec:gradone:nargin');
    setenv(variable{1}, '');
  end
end
finish_tests();
