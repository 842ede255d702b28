function text = strip_module(message)
  % STRIP_MODULE  The host error text without the "module: " Octave puts before it.
  text = regexprep(message, '^[a-z]+: ', '', 'once');
end
