function code = help_example(text)
  % HELP_EXAMPLE  The lines under "Example:" in a help text, up to the next blank
  % line, without their indent; '' when there is none.
  lines = strsplit(text, "\n", "CollapseDelimiters", false);
  start = find(~cellfun(@isempty, regexp(lines, '^\s*Examples?:\s*$', 'once')), 1);
  code = '';
  if isempty(start)
    return;
  end
  body = {};
  for k = start + 1:numel(lines)
    if isempty(strtrim(lines{k}))
      break;
    end
    body{end + 1} = strtrim(lines{k});
  end
  code = strjoin(body, "\n");
end
