function expect_identifier(call, expected)
  % EXPECT_IDENTIFIER  Evaluates call in the caller's workspace; it must end with an
  % error whose identifier is expected.
  try
    evalin('caller', [call ';']);
    tally(false, sprintf('%s: returned, expected an error %s', call, expected));
  catch err
    tally(strcmp(err.identifier, expected), ...
          sprintf('%s:\n  identifier "%s"\n  expected   "%s"', call, err.identifier, expected));
  end
end
