function expect_printed(call, lines, expected_error)
  % EXPECT_PRINTED  Evaluates call in the caller's workspace and checks what it
  % printed (lines, a cell of texts, each followed by a line break) and the error
  % it ended with (expected_error; '' when it must return normally).
  quoted = strrep(sprintf('try, %s; tofspec_test_error__ = ''''; catch tofspec_test_err__, tofspec_test_error__ = tofspec_test_err__.message; end', call), '''', '''''');
  printed = evalin('caller', sprintf('evalc(''%s'')', quoted));
  message = strip_module(evalin('caller', 'tofspec_test_error__'));
  wanted = '';
  if ~isempty(lines)
    wanted = sprintf('%s\n', lines{:});
  end
  tally(strcmp(printed, wanted) || (isempty(printed) && isempty(wanted)), ...
        sprintf('%s printed:\n  "%s"\n  expected\n  "%s"', call, printed, wanted));
  tally(strcmp(message, expected_error) || (isempty(message) && isempty(expected_error)), ...
        sprintf('%s:\n  ended with "%s"\n  expected   "%s"', call, message, expected_error));
end
