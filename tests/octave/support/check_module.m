function check_module(name)
  % CHECK_MODULE  Module name is callable as users call it: its help and help
  % example (check_help), and a call without arguments ends with the identifier
  % tofspec:<name>:nargin.
  check_help(name);
  expect_identifier([name '()'], sprintf('tofspec:%s:nargin', name));
end
