% Unit codes given as string scalars (MATLAB's "t" and "w") read as their
% characters, and a string that char cannot turn into text is refused as a
% text never given. Octave has no string class:
% tests/octave/strings holds a stand-in of that name with a char method.
addpath(fullfile(fileparts(mfilename('fullpath')), 'strings'));
x = 6000 + 4 * (0:8)';
y = x(1:8);
e = ones(8, 1);
% Each call with char texts, then with string scalars in their place.
[w, yw, ew] = axisconv(x, y, e, 't', 1, 3, 10, 2, 1, 20, 'w');
[w2, yw2, ew2] = axisconv(x, y, e, string('t'), 1, 3, 10, 2, 1, 20, string('w'));
tally(isequal({w, yw, ew}, {w2, yw2, ew2}), 'axisconv with string scalars');
[w, yw, ew] = axisconv(x, y, e, ' T ', 0, 3, 10, 2, 1, 0, 'lam');
[w2, yw2, ew2] = axisconv(x, y, e, string(' T '), 0, 3, 10, 2, 1, 0, string('lam'));
tally(isequal({w, yw, ew}, {w2, yw2, ew2}), 'axisconv with blanks and capitals in strings');
try
  [w, yw, ew] = axisconv(x, y, e, string(0), 1, 3, 10, 2, 1, 20, 'w');
  tally(false, 'a string without characters: returned');
catch err
  tally(strcmp(strip_module(err.message), 'Input #4 is not a character string.'), ...
        sprintf('a string without characters:\n  got "%s"', strip_module(err.message)));
end
finish_tests();
