% Malformed calls of every module that is built: every input replaced in turn by
% another class or shape, every other input and output count. Each call must end
% with its expected text (or, where no text is listed, return normally or end
% with one of the module's texts from tests/fuzz/modules.txt), leave its inputs
% unchanged, and leave the session running.
1;

function table = read_module_table(path)
  table = struct('name', {}, 'n_in', {}, 'n_out', {}, 'names', {}, 'usage', {}, ...
                 'outputs', {}, 'chars', {}, 'columns', {}, 'abscissae', {}, ...
                 'parameters', {}, 'values', {}, 'vectors', {}, 'prefixes', {}, ...
                 'texts', {}, 'blanks', {});
  fid = fopen(path, 'r');
  while true
    line = fgetl(fid);
    if ~ischar(line)
      break;
    end
    parts = regexp(line, '^(\w+)\s+(\w+)\s*(.*)$', 'tokens', 'once');
    if isempty(parts)
      continue;
    end
    [name, key, value] = parts{:};
    quoted = regexp(value, '^"(.*)"\s*$', 'tokens', 'once');
    k = find(strcmp({table.name}, name));
    if isempty(k)
      k = numel(table) + 1;
      table(k) = struct('name', name, 'n_in', -1, 'n_out', -1, 'names', {{}}, ...
                        'usage', '', 'outputs', '', 'chars', [], 'columns', [], ...
                        'abscissae', [], 'parameters', [], 'values', [], 'vectors', [], ...
                        'prefixes', {{}}, 'texts', {{}}, 'blanks', true);
    end
    switch key
      case 'counts'
        n = sscanf(value, '%d');
        table(k).n_in = n(1);
        table(k).n_out = n(2);
      case 'names'
        table(k).names = strsplit(strtrim(value), ' ');
      case 'usage'
        table(k).usage = quoted{1};
      case 'outputs'
        table(k).outputs = quoted{1};
      case 'chars'
        table(k).chars = sscanf(value, '%d')';
      case {'columns', 'abscissae', 'parameters', 'values', 'vectors'}
        table(k).(key) = sscanf(value, '%d')';
      case 'prefix'
        table(k).prefixes{end + 1} = quoted{1};
      case 'text'
        table(k).texts{end + 1} = quoted{1};
      case 'field'
        table(k).blanks = ~strcmp(strtrim(value), 'no_blanks');
    end
  end
  fclose(fid);
end

% True when text is one the module may end a call of nrhs inputs with.
function ok = known_text(m, text, nrhs)
  ok = any(strcmp(text, [{m.usage, m.outputs, 'Out of memory.'}, m.texts]));
  if ok
    return;
  end
  at = regexp(text, '^Input #([1-9][0-9]*) (.*)$', 'tokens', 'once');
  if ~isempty(at)
    k = str2double(at{1});
    rest = at{2};
    is_char = any(m.chars == k);
    ok = k <= nrhs && ((strcmp(rest, 'is not a numeric array.') && ~is_char) || ...
                       (strcmp(rest, 'is not a character string.') && is_char) || ...
                       strcmp(rest, 'has too many rows.') || ...
                       ~isempty(regexp(rest, '^must .+\.$', 'once')));
    return;
  end
  if numel(text) ~= 80
    return;
  end
  for p = m.prefixes
    if ~strncmp(text, p{1}, numel(p{1}))
      continue;
    end
    rest = text(numel(p{1}) + 1:end);
    field = rest(1:min(6, end));
    if ~(strcmp(field, '******') || ~isempty(regexp(field, '^ *-?[0-9]+$', 'once')))
      continue;
    end
    rest = rest(7:end);
    if m.blanks
      if ~strncmp(rest, '    ', 4)
        continue;
      end
      rest = rest(5:end);
    end
    if ~isempty(rest) && rest(1) == ')' && all(rest(2:end) == ' ')
      ok = true;
      return;
    end
  end
end

% A copy sharing no data with a: bits of numbers, so NaNs compare too.
function s = snapshot(a)
  if iscell(a)
    s = {'cell', size(a), cellfun(@snapshot, a, 'UniformOutput', false)};
  elseif isstruct(a)
    s = {'struct', size(a), fieldnames(a), ...
         cellfun(@snapshot, struct2cell(a(:)), 'UniformOutput', false)};
  elseif issparse(a)
    [i, j, v] = find(double(a));
    s = {class(a), size(a), i, j, typecast(real(v), 'uint8'), typecast(imag(v), 'uint8')};
  elseif isnumeric(a)
    s = {class(a), size(a), typecast(real(a(:)), 'uint8'), typecast(imag(a(:)), 'uint8')};
  else
    s = {class(a), size(a), double(a(:))};
  end
end

% An input as a record keeps it: Octave saves an empty array as large as
% zeros(2^31, 0) but cannot load it, so empty doubles are kept as their size.
function a = loadable(a)
  if isa(a, 'double') && isempty(a) && ~issparse(a) && isreal(a)
    a = struct('empty_double_of_size', size(a));
  end
end

% Calls name with nlhs outputs; the error text ('' for a normal return), its
% identifier and the outputs, after checking that the call left every input as
% it was. With TOFSPEC_SWEEP_RECORD set, each call's outputs, printed lines,
% whole error message and identifier are also kept, with the call, to be saved
% in that file at the end (tests/octave/kinds/: one kind of module against the
% other; tests/python: the Python package against the MEX files).
function [text, identifier, out] = attempt(name, nlhs, args, label)
  global sweep_record_
  before = cellfun(@snapshot, args, 'UniformOutput', false);
  recording = ~isempty(getenv('TOFSPEC_SWEEP_RECORD'));
  text = '';
  identifier = '';
  message = '';
  printed = '';
  out = {};
  try
    out = cell(1, nlhs);
    if recording
      % Caught inside evalc, so that the lines printed before an error are kept.
      caught = [];
      if nlhs == 0
        printed = evalc('try, feval(name, args{:}); catch caught, end');
      else
        printed = evalc('try, [out{1:nlhs}] = feval(name, args{:}); catch caught, end');
      end
      if ~isempty(caught)
        rethrow(caught);
      end
    elseif nlhs == 0
      feval(name, args{:});
    else
      [out{1:nlhs}] = feval(name, args{:});
    end
  catch err
    message = err.message;
    text = strip_module(err.message);
    identifier = err.identifier;
  end
  after = cellfun(@snapshot, args, 'UniformOutput', false);
  tally(isequal(before, after), [label ': inputs unchanged']);
  if recording
    sweep_record_(end + 1).label = sprintf('%s (%d outputs)', label, nlhs);
    sweep_record_(end).message = message;
    sweep_record_(end).identifier = identifier;
    sweep_record_(end).printed = printed;
    sweep_record_(end).out = cellfun(@snapshot, out, 'UniformOutput', false);
    % The call itself, for another binding to replay (tests/python).
    sweep_record_(end).name = name;
    sweep_record_(end).nlhs = nlhs;
    sweep_record_(end).args = cellfun(@loadable, args, 'UniformOutput', false);
  end
end

% The identifier that the frame's texts of refused values carry, '' for others.
function why = frame_reason(text)
  why = '';
  if ~isempty(regexp(text, '^Input #[0-9]+ must have [0-9]+ elements \(it has [0-9]+\)\.$', 'once')) ...
     || ~isempty(regexp(text, '^Input #[0-9]+ must have 1 (column|element) \(it has [0-9]+\); ', 'once')) ...
     || ~isempty(regexp(text, '^Input #[0-9]+ must be [0-9]+-by-[0-9]+ \(it is ', 'once'))
    why = 'notMatched';
  elseif ~isempty(regexp(text, '^Input #[0-9]+ must be in ascending order', 'once'))
    why = 'notAscending';
  elseif ~isempty(regexp(text, '^Input #[0-9]+ must (be a number|hold no NaN)', 'once'))
    why = 'notFinite';
  end
end

function expect_text(m, nlhs, args, expected, label)
  [text, identifier] = attempt(m.name, nlhs, args, label);
  why = frame_reason(text);
  if ~isempty(why)
    tally(strcmp(identifier, sprintf('tofspec:%s:%s', m.name, why)), ...
          sprintf('%s: "%s" with identifier %s', label, text, identifier));
  end
  if ischar(expected)
    tally(strcmp(text, expected), ...
          sprintf('%s:\n  got      "%s"\n  expected "%s"', label, text, expected));
  else
    % No text listed: a normal return or a text of the module.
    tally(isempty(text) || known_text(m, text, numel(args)), ...
          sprintf('%s: unknown text "%s"', label, text));
  end
end

here = fileparts(mfilename('fullpath'));
modules = read_module_table(fullfile(here, '..', 'fuzz', 'modules.txt'));

x = (1:4)';
y = [1; 4; 9; 16];
e = ones(4, 1);
h = (0:4)';
tooshort = @(k, n) sprintf('Input #%d must have at least %d elements.', k, n);
% The hint names the input at fault, as the module's help names it.
input_name = @(name, k) modules(strcmp({modules.name}, name)).names{k};
notcolumn = @(name, k, n) sprintf('Input #%d must be a column vector (it is 1-by-%d): pass %s(:).', ...
                                  k, n, input_name(name, k));
% A matrix y is a set of spectra, which e must match; beside one spectrum, an
% input given per spectrum has one column or element, and one that every
% spectrum shares is never a matrix.
unmatched = 'Input #3 must be 4-by-2 (it is 4-by-1).';
notmatched = @(k, n, m) sprintf('Input #%d must have %d elements (it has %d).', k, n, m);
percolumn = @(k, n) sprintf('Input #%d must have 1 column (it has %d); for %d spectra, give y and e %d columns.', k, n, n, n);
perelement = @(k, n) sprintf('Input #%d must have 1 element (it has %d); for %d spectra, give y and e %d columns.', k, n, n, n);
shared = @(k, n) sprintf('Input #%d must have 1 column (it has %d); every spectrum shares it.', k, n);
hasnan = @(k, i) sprintf('Input #%d must hold no NaN (element %d is NaN).', k, i);
% For each module: a call that returns normally, and what replacing each input
% by [], a row, a two-column matrix, NaN or its reverse gives ('' a normal
% return; the derivatives take x in either direction). A module
% without value rows is held to its texts only.
calls = {
  'gradone',  {x, y, e}, {tooshort(1, 5),      notcolumn('gradone', 1, 4), percolumn(1, 2), hasnan(1, 1), ''
                          notmatched(3, 0, 4), notcolumn('gradone', 2, 4), unmatched,       '', ''
                          tooshort(3, 4),      '',                         notmatched(3, 4, 8), '', ''}
  'gradtwo',  {x, y, e}, {tooshort(1, 5),      notcolumn('gradtwo', 1, 4), percolumn(1, 2), hasnan(1, 1), ''
                          notmatched(3, 0, 4), notcolumn('gradtwo', 2, 4), unmatched,       '', ''
                          tooshort(3, 4),      '',                         notmatched(3, 4, 8), '', ''}
  'gridcopy', {h, x, e, (0:2:4)'}, {}
  'gridlay',  {h, x, e, [0; 1; 4]}, {}
  'binmerge', {(0:5)', (1:5)', ones(5, 1), 0, 2, 5}, {}
  'areasum',  {h, x, e, 0, 4}, {}
  'axisconv', {(1000:1000:5000)', x, e, 't', 0, 0, 10, 2, pi / 2, 0, 'lam'}, {}
  'deglitch', {(1:5)', [1; 1; 9; 1; 1], ones(5, 1), [0; 0; 0; 0], [0; 0; 0; 0]}, {}
};

% Replacements of a numeric input: value, and the text that names input #K.
classes = {
  'char',    @(v) 'abc',             'Input #%d is not a numeric array.'
  'cell',    @(v) {v},               'Input #%d is not a numeric array.'
  'struct',  @(v) struct('a', v),    'Input #%d is not a numeric array.'
  'logical', @(v) true(size(v)),     'Input #%d is not a numeric array.'
  'single',  @(v) single(v),         'Input #%d must be a real double array.'
  'int32',   @(v) int32(v),          'Input #%d must be a real double array.'
  'complex', @(v) v + 1i,            'Input #%d must be a real double array.'
  'sparse',  @(v) sparse(v),         'Input #%d must be a real double array.'
};
shapes = {
  'empty',  @(v) []
  'row',    @(v) v(:)'
  'matrix', @(v) [v(:), v(:)]
  'NaN',    @(v) NaN(size(v))
  'descending', @(v) flipud(v)
};

swept = 0;
for c = 1:rows(calls)
  [name, good, values] = calls{c, :};
  if ~exist(name)
    continue;
  end
  m = modules(strcmp({modules.name}, name));
  tally(~isempty(m) && m.n_in == numel(good), [name ': texts in tests/fuzz/modules.txt']);
  if isempty(m)
    continue;
  end
  swept = swept + 1;
  expect_text(m, m.n_out, good, '', [name ': the good call']);

  for n = setdiff(0:m.n_in + 1, m.n_in)
    args = [good, good(end)];
    expect_text(m, m.n_out, args(1:n), m.usage, sprintf('%s with %d inputs', name, n));
  end
  for nlhs = setdiff(0:m.n_out + 1, m.n_out)
    expect_text(m, nlhs, good, m.outputs, sprintf('%s with %d outputs', name, nlhs));
  end

  for k = 1:m.n_in
    v = good{k};
    if any(m.chars == k)
      for other = {1, {v}, struct('a', 1), true, single(1), int32(1), 1i, sparse(1)}
        args = good;
        args{k} = other{1};
        expect_text(m, m.n_out, args, sprintf('Input #%d is not a character string.', k), ...
                    sprintf('%s input %d as %s', name, k, class(other{1})));
      end
      for other = {'', [v; v]}
        args = good;
        args{k} = other{1};
        expect_text(m, m.n_out, args, [], sprintf('%s input %d as %dx%d text', name, k, ...
                                                  rows(other{1}), columns(other{1})));
      end
      continue;
    end
    for r = 1:rows(classes)
      args = good;
      args{k} = classes{r, 2}(v);
      expect_text(m, m.n_out, args, sprintf(classes{r, 3}, k), ...
                  sprintf('%s input %d as %s', name, k, classes{r, 1}));
    end
    for r = 1:rows(shapes)
      args = good;
      args{k} = shapes{r, 2}(v);
      expected = [];
      if ~isempty(values)
        expected = values{k, r};
      end
      expect_text(m, m.n_out, args, expected, sprintf('%s input %d as %s', name, k, shapes{r, 1}));
    end
  end
  % With a non-numeric first input and a wrong last one, only input 1 is named.
  args = good;
  args{1} = {1};
  args{end} = {1};
  expect_text(m, m.n_out, args, 'Input #1 is not a numeric array.', [name ': first input named']);
  expect_text(m, m.n_out, good, '', [name ': the good call after the sweep']);
end
tally(swept >= 2, 'at least two modules swept');

% Where a module reads an input's row count (its columns in modules.txt: x and
% y in every module), a row of more than one element ends the call, after the
% class and row-count checks of every input and before the lengths, with a hint
% that names the input; any other input is read for its elements, so a row
% there gives what the column gives. Beside the one spectrum of the good call,
% two columns of an abscissa or two elements of a parameter are those of two
% spectra, refused; a value or vector that every spectrum shares is one column,
% so two columns of it are refused, while a column of two values keeps its first.
for c = 1:rows(calls)
  [name, good] = calls{c, 1:2};
  m = modules(strcmp({modules.name}, name));
  if ~exist(name) || isempty(m)
    continue;
  end
  tally(~isempty(m.columns), [name ': columns in tests/fuzz/modules.txt']);
  tally(numel(m.names) == m.n_in, [name ': names in tests/fuzz/modules.txt']);
  tally(any(m.columns == 2), [name ': y is read by its row count']);
  if isempty(m.columns) || numel(m.names) ~= m.n_in
    continue;
  end
  id = sprintf('tofspec:%s:notColumn', name);
  row = @(k) good{k}(:)';
  with = @(k, v) [good(1:k - 1), {v}, good(k + 1:end)];
  [~, ~, expected] = attempt(name, m.n_out, good, [name ': the good call']);
  numeric = setdiff(1:m.n_in, m.chars);
  for k = numeric
    label = sprintf('%s input %d as a row', name, k);
    [text, identifier, out] = attempt(name, m.n_out, with(k, row(k)), label);
    if any(m.columns == k)
      want = notcolumn(name, k, numel(good{k}));
      tally(strcmp(text, want) && strcmp(identifier, id), ...
            sprintf('%s:\n  got      "%s" (%s)\n  expected "%s"', label, text, identifier, want));
      % A scalar or a 1-by-0 array is left to the later checks.
      for other = {good{k}(1), zeros(1, 0)}
        [text, identifier] = attempt(name, m.n_out, with(k, other{1}), label);
        tally(~strcmp(identifier, id), sprintf('%s input %d as 1-by-%d: "%s"', ...
                                               name, k, numel(other{1}), text));
      end
    else
      tally(isempty(text) && isequal(cellfun(@snapshot, out, 'UniformOutput', false), ...
                                     cellfun(@snapshot, expected, 'UniformOutput', false)), ...
            sprintf('%s gives what the column gives: "%s"', label, text));
    end
  end
  twice = {
    % inputs        given as                 expected text ('' what the good call gives)
    m.abscissae,    @(v) [v, v],             @(k) percolumn(k, 2)
    m.parameters,   @(v) [v, v],             @(k) perelement(k, 2)
    m.parameters,   @(v) [v; v],             @(k) perelement(k, 2)
    m.values,       @(v) [v, v],             @(k) shared(k, 2)
    m.values,       @(v) [v; v],             @(k) ''
    m.vectors,      @(v) [v(:), v(:)],       @(k) shared(k, 2)
  };
  for t = 1:rows(twice)
    [inputs, given, want] = twice{t, :};
    for k = inputs
      v = given(good{k});
      label = sprintf('%s input %d as %d-by-%d', name, k, rows(v), columns(v));
      [text, identifier, out] = attempt(name, m.n_out, with(k, v), label);
      if isempty(want(k))
        tally(isempty(text) && isequal(cellfun(@snapshot, out, 'UniformOutput', false), ...
                                       cellfun(@snapshot, expected, 'UniformOutput', false)), ...
              sprintf('%s keeps the first element: "%s"', label, text));
      else
        tally(strcmp(text, want(k)) && strcmp(identifier, sprintf('tofspec:%s:notMatched', name)), ...
              sprintf('%s:\n  got      "%s" (%s)\n  expected "%s"', label, text, identifier, want(k)));
      end
    end
  end
  first = m.columns(1);
  last = m.columns(end);
  later = numeric(end);
  args = with(first, row(first));
  args{later} = single(good{later});
  expect_text(m, m.n_out, args, sprintf('Input #%d must be a real double array.', later), ...
              [name ': a class failure after a row comes first']);
  args{later} = zeros(2^31, 0);
  expect_text(m, m.n_out, args, sprintf('Input #%d has too many rows.', later), ...
              [name ': too many rows after a row come first']);
  args = with(last, row(last));
  args{first} = row(first);
  expect_text(m, m.n_out, args, notcolumn(name, first, numel(good{first})), ...
              [name ': the first row is named']);
  % e (input 3) is read for a length: empty, it is too short, but the row goes first.
  args = with(last, row(last));
  args{3} = [];
  expect_text(m, m.n_out, args, notcolumn(name, last, numel(good{last})), ...
              [name ': a row comes before a short input']);
end
if ~isempty(getenv('TOFSPEC_SWEEP_RECORD'))
  global sweep_record_
  save('-binary', getenv('TOFSPEC_SWEEP_RECORD'), 'sweep_record_');
end
finish_tests();
