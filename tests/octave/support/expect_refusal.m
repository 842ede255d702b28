function expect_refusal(call, expected, identifier)
  % EXPECT_REFUSAL  Evaluates call in the caller's workspace; it must end with the
  % text expected and the identifier given.
  try
    evalin('caller', [call ';']);
    tally(false, sprintf('%s: returned, expected "%s"', call, expected));
  catch err
    text = strip_module(err.message);
    tally(strcmp(text, expected) && strcmp(err.identifier, identifier), ...
          sprintf('%s:\n  got      "%s" (%s)\n  expected "%s" (%s)', call, text, ...
                  err.identifier, expected, identifier));
  end
end
