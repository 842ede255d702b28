% The texts that tests/fuzz/modules.txt and the Octave tests spell out are the
% fixed texts of the tables the code reads (sources/*/*_texts.h, host/host_texts.h):
% a text lives in one place in the code, and a test cannot drift from it unseen.
root = fileparts(fileparts(fileparts(mfilename('fullpath'))));

% The tables: each constant's literal pieces, joined, and the constant's name.
headers = [glob(fullfile(root, 'sources', '*', '*_texts.h')); ...
           {fullfile(root, 'host', 'host_texts.h')}];
fixed = {};
names = {};
for k = 1:numel(headers)
  code = regexprep(fileread(headers{k}), '//[^\n]*', '');
  pieces = regexp(code, 'inline constexpr char (\w+)\[\] =\s*((?:"[^"]*"\s*)+);', 'tokens');
  for p = 1:numel(pieces)
    parts = regexp(pieces{p}{2}, '"([^"]*)"', 'tokens');
    names{end + 1} = pieces{p}{1};
    fixed{end + 1} = strjoin(cellfun(@(c) c{1}, parts, 'UniformOutput', false), '');
  end
end
tally(numel(headers) >= 6 && numel(fixed) >= 70, 'the tables are found and read');
function text = piece(names, fixed, name)
  at = find(strcmp(names, name));
  tally(numel(at) == 1, sprintf('the tables have one piece %s', name));
  text = '';
  if numel(at) == 1
    text = fixed{at};
  end
end
frame = @(name) piece(names, fixed, name);

% The sentences of the shape checks, built from their pieces as the frame
% builds them, are the ones users read.
sentences = {
  [frame('input') '2' frame('not_column') '1' frame('by') '5' frame('pass') 'y' frame('as_column')], ...
      'Input #2 must be a column vector (it is 1-by-5): pass y(:).'
  [frame('input') '9' frame('one_element') '3' frame('for_spectra') '3' frame('give_columns') '3' frame('columns_end')], ...
      'Input #9 must have 1 element (it has 3); for 3 spectra, give y and e 3 columns.'
  [frame('input') '1' frame('one_column') '3' frame('for_spectra') '3' frame('give_columns') '3' frame('columns_end')], ...
      'Input #1 must have 1 column (it has 3); for 3 spectra, give y and e 3 columns.'
  [frame('input') '5' frame('one_column') '3' frame('shared_by_all')], ...
      'Input #5 must have 1 column (it has 3); every spectrum shares it.'
};
for k = 1:rows(sentences)
  tally(strcmp(sentences{k, 1}, sentences{k, 2}), ...
        sprintf('pieces give ''%s'', not ''%s''', sentences{k, 2}, sentences{k, 1}));
end

% The column hint names the input at fault: "): pass " and "(:)." around the
% name (modules.txt, names) of an input whose row count is read (columns).
table = fileread(fullfile(root, 'tests', 'fuzz', 'modules.txt'));
listed = @(key) regexp(table, ['(?m)^(\w+) ' key ' ([^\n]*)$'], 'tokens');
hints = struct();
for row = listed('columns')
  [module, positions] = row{1}{:};
  inputs = listed('names');
  inputs = inputs(cellfun(@(c) strcmp(c{1}, module), inputs));
  tally(numel(inputs) == 1, sprintf('modules.txt names the inputs of %s', module));
  if numel(inputs) ~= 1
    continue;
  end
  inputs = strsplit(strtrim(inputs{1}{2}), ' ');
  hints.(module) = cellfun(@(k) [frame('pass') inputs{k} frame('as_column')], ...
                           num2cell(sscanf(positions, '%d')'), 'UniformOutput', false);
end
modules = fieldnames(hints)';
tally(numel(modules) >= 8, 'the hints of every module are built');

% Longest first, so that removing a text never leaves part of a longer one.
function by_length = longest_first(texts)
  [~, order] = sort(cellfun(@numel, texts), 'descend');
  by_length = texts(order);
end
by_length = longest_first(fixed);

% modules.txt: every usage, outputs, prefix and own text exactly as in a table.
facts = regexp(fileread(fullfile(root, 'tests', 'fuzz', 'modules.txt')), ...
               '(?m)^(\w+) (usage|outputs|prefix|text) "([^"]*)"$', 'tokens');
tally(numel(facts) >= 24, 'modules.txt has its texts');
for k = 1:numel(facts)
  tally(any(strcmp(facts{k}{3}, fixed)), ...
        sprintf('modules.txt: %s %s "%s" is not in the tables', facts{k}{1:3}));
end

% The Octave tests: every message they expect (a quoted text that starts with a
% capital and has a blank) is a part of one fixed text, or fixed texts around
% what a call fills in: positions, counts, a status, format directives, the
% name of an input in a column hint. The hints are those of the modules the
% script is named after, else of the module the line calls, else of any.
scripts = glob(fullfile(root, 'tests', 'octave', '*_test.m'));
checked = 0;
all_hints = unique([struct2cell(hints){:}]);
for k = 1:numel(scripts)
  [~, name] = fileparts(scripts{k});
  own = modules(cellfun(@(m) ! isempty(strfind(name, m)), modules));
  lines = strsplit(fileread(scripts{k}), "\n", 'CollapseDelimiters', false);
  for n = 1:numel(lines)
    if strcmp(name, 'fixed_texts_test') || regexp([lines{n} ' '], '^\s*%', 'once')
      continue;
    end
    quoted = regexp(lines{n}, '''((?:[^'']|'''')*)''', 'tokens');
    % A check's own name (tally's last text) and a printed format are no messages.
    if ! isempty(regexp(lines{n}, '^\s*tally\(', 'once')) && ! isempty(quoted)
      quoted(end) = [];
    end
    if ! isempty(regexp(lines{n}, '^\s*printf\(', 'once')) && ! isempty(quoted)
      quoted(1) = [];
    end
    for q = 1:numel(quoted)
      text = strrep(quoted{q}{1}, '''''', '''');
      if isempty(regexp(text, '^[A-Z].* ', 'once'))
        continue;
      end
      checked = checked + 1;
      if any(cellfun(@(t) ! isempty(strfind(t, text)), fixed))
        continue;
      end
      named = own;
      if isempty(named)
        named = modules(cellfun(@(m) ! isempty(regexp(lines{n}, ['\<' m '\('], 'once')), ...
                                modules));
      end
      if isempty(named)
        allowed = all_hints;
      else
        allowed = unique([cellfun(@(m) hints.(m), named, 'UniformOutput', false){:}]);
      end
      rest = text;
      for t = [longest_first(allowed), by_length]
        rest = strrep(rest, t{1}, '');
      end
      rest = regexprep(rest, '%-?\d*[ds]', '');
      tally(isempty(rest) || ! isempty(regexp(rest, '^[-0-9 *)]*$', 'once')), ...
            sprintf('%s.m:%d: ''%s'' is not made of fixed texts (left: ''%s'')', ...
                    name, n, text, rest));
    end
  end
end
tally(checked >= 100, 'the Octave tests'' messages are found');
printf('%d texts in the tables; %d texts of modules.txt, %d of the Octave tests checked\n', ...
       numel(fixed), numel(facts), checked);
finish_tests();
