function expect_error(call, expected)
  % EXPECT_ERROR  Evaluates call in the caller's workspace; it must end with expected.
  try
    evalin('caller', [call ';']);
    tally(false, sprintf('%s: returned, expected "%s"', call, expected));
  catch err
    text = strip_module(err.message);
    tally(strcmp(text, expected), ...
          sprintf('%s:\n  got      "%s"\n  expected "%s"', call, text, expected));
  end
end
