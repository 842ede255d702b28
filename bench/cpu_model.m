function cpu = cpu_model()
  % CPU_MODEL  The processor's name as Linux gives it, for the tables' headings.
  cpu = 'unknown processor';
  try
    m = regexp(fileread('/proc/cpuinfo'), 'model name\s*:\s*([^\n]*)', 'tokens', 'once');
    if !isempty(m)
      cpu = strtrim(m{1});
    end
  end
end
