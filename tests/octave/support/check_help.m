function check_help(name)
  % CHECK_HELP  `help name` works and shows the first line, the calling form and the
  % error identifiers of module name, and the example under "Example:" in its help
  % runs without an error or a warning.
  try
    shown = evalc(sprintf('help %s', name));
  catch err
    tally(false, sprintf('help %s: %s', name, err.message));
    return;
  end
  tally(~isempty(regexp(shown, sprintf('^\\s*%s  \\S', upper(name)), 'lineanchors', 'once')), ...
        sprintf('help %s starts with "%s  " and a one-line summary', name, upper(name)));
  tally(~isempty(regexp(shown, sprintf('^\\s*(\\[[^\\]\\n]*\\]\\s*=\\s*)?%s\\(', name), ...
                        'lineanchors', 'once')), ...
        sprintf('help %s shows its calling form', name));
  tally(~isempty(strfind(shown, sprintf('tofspec:%s:', name))), ...
        sprintf('help %s names its error identifiers tofspec:%s:<what>', name, name));
  tally(~isempty(regexp(shown, '^\s*See also \S', 'lineanchors', 'once')), ...
        sprintf('help %s has a See also line', name));

  code = help_example(get_help_text(name));
  if isempty(code)
    tally(false, sprintf('help %s has an example under "Example:"', name));
    return;
  end
  lastwarn('');
  try
    run_example(code);
    tally(isempty(lastwarn()), sprintf('example of %s warned: %s', name, lastwarn()));
  catch err
    tally(false, sprintf('example of %s:\n%s\n  failed: %s', name, code, err.message));
  end
end

function run_example(tofspec_example_code__)
  % Its own workspace, so that the example's variables touch nothing of the caller.
  evalc(tofspec_example_code__);
end
