% Every module's help as users look it up: `help <module>` beside its MEX file.
modules = module_names();
tally(numel(modules) > 0, 'modules found on the path');
for k = 1:numel(modules)
  check_help(modules{k});
end

% The checks themselves catch a help without an example or a calling form.
tally(isempty(help_example(sprintf(' NAME  Summary.\n\n   See also OTHER.\n'))), ...
      'a help without "Example:" has no example');
tally(strcmp(help_example(sprintf(' Example:\n     a = 1;\n     b = a + ...\n         1\n\n   See also X.\n')), ...
             sprintf('a = 1;\nb = a + ...\n1')), ...
      'the example is its indented lines up to the blank line');
finish_tests();
