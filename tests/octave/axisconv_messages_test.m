% Every line axisconv prints, with the status message that follows it.
x = (1000:1000:5000)';
y = ones(4, 1);
e = ones(4, 1);
status = sprintf('%-80s', 'Problems with input pars (IERR =   -100)');
parameters = 'ERROR: Check the parameters: emode, delta, x1, x2, twotheta, efix';
validity = 'ERROR: Check validity of input and/or output units for units conversion';
exclusive = 'ERROR: Q ranges for input and output units are mutually exclusive';
range = 'ERROR: Invalid range of input and/or output units';
q = [2.3; 2.5; 2.9];

cases = {
  % call as typed                                                        line printed
  'axisconv(x, y, e, ''t'', 3, 0, 10, 4, 0.5, 20, ''e'')',               parameters
  'axisconv(x, y, e, ''t'', 1, 0, 10, 4, 0.5, 0, ''w'')',                parameters
  'axisconv(x, y, e, ''t'', 0, 0, 1e-10 / 3, 1e-10 / 3, 0.5, 0, ''e'')', parameters
  % the sine of half the angle is needed and is 0
  'axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0, 0, ''d'')',                  parameters
  % invalid parameters are reported before invalid units
  'axisconv(x, y, e, ''nope'', 5, 0, 10, 4, 0.5, 20, ''e'')',            parameters
  % emode -0.5 rounds to -1, 2.5 to 3; no whole number is no mode
  'axisconv(x, y, e, ''t'', -0.5, 0, 10, 4, 0.5, 20, ''e'')',            parameters
  'axisconv(x, y, e, ''t'', 2.5, 0, 10, 4, 0.5, 20, ''e'')',             parameters
  'axisconv(x, y, e, ''t'', NaN, 0, 10, 4, 0.5, 20, ''e'')',             parameters
  'axisconv(x, y, e, ''t'', Inf, 0, 10, 4, 0.5, 20, ''e'')',             parameters
  'axisconv(x, y, e, ''t'', -Inf, 0, 10, 4, 0.5, 20, ''e'')',            parameters
  'axisconv(x, y, e, ''t'', 2^32 + 1, 0, 10, 4, 0.5, 20, ''e'')',        parameters
  'axisconv(x, y, e, ''t'', -2^31 - 1, 0, 10, 4, 0.5, 20, ''e'')',       parameters
  % a parameter that is no finite number is none of an instrument
  'axisconv(x, y, e, ''t'', 0, 0, Inf, 4, 0.5, 0, ''lam'')',             parameters
  'axisconv(x, y, e, ''t'', 0, 0, 10, NaN, 0.5, 0, ''lam'')',            parameters
  'axisconv(x, y, e, ''t'', 0, NaN, 10, 4, 0.5, 0, ''lam'')',            parameters
  'axisconv(x, y, e, ''t'', 0, 0, 10, 4, -Inf, 0, ''lam'')',             parameters
  'axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0.5, NaN, ''lam'')',            parameters
  'axisconv(x, y, e, ''t'', 1, 0, 10, Inf, 0.5, 20, ''w'')',             parameters
  'axisconv(x, y, e, ''t'', 2, 0, 10, 4, 0.5, Inf, ''w'')',              parameters
  'axisconv(x, y, e, ''t'', 1, 0, -10, 4, 0.5, 20, ''w'')',              parameters
  'axisconv(x, y, e, ''x'', 0, 0, 10, 4, 0.5, 0, ''e'')',                validity
  'axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0.5, 0, ''w'')',                validity
  'axisconv(x, y, e, ''t'', 1, 0, 10, 4, 0.5, 20, ''e1'')',              validity
  'axisconv(x, y, e, ''Tau1'', 1, 0, 10, 4, 0.5, 20, ''t'')',            validity
  'axisconv(x, y, e, ''tautau'', 0, 0, 10, 4, 0.5, 0, ''t'')',           validity
  'axisconv(x, y, e, '''', 0, 0, 10, 4, 0.5, 0, ''t'')',                 validity
  'axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0.5, 0, ''   '')',              validity
  % 8 blanks and "lam" are cut to their first 10 characters, "la"
  'axisconv(x, y, e, ''        lam'', 0, 0, 10, 4, 0.5, 0, ''t'')',      validity
  'axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0.5, 0, ''          e'')',      validity
  % invalid units are reported before an invalid range
  'axisconv(x(1), [], [], ''t'', 0, 0, 10, 4, 0.5, 0, ''sq+'')',         validity
  'axisconv(q, y(1:2), e(1:2), ''q'', 1, 0, 10, 4, 0.8, 20, ''q-'')',    exclusive
  'axisconv(q, y(1:2), e(1:2), ''sq-'', 2, 0, 10, 4, 0.8, 20, ''Q+'')',  exclusive
  'axisconv(x, y, e, ''t'', 0, 4000, 10, 4, 0.5, 0, ''e'')',             range
  'axisconv(x, y, e, ''t'', 0, 5000, 10, 4, 0.5, 0, ''e'')',             range
  'axisconv(x, y, e, ''t'', 1, 0, 10, 4, 0.5, 20, ''w'')',               range
  'axisconv([], [], [], ''t'', 0, 0, 10, 4, 0.5, 0, ''lam'')',           range
  'axisconv([3.2; 3.3], 1, 1, ''q'', 1, 0, 10, 4, 0.8, 20, ''e'')',      range
};
for k = 1:rows(cases)
  expect_printed(['[a, b, c] = ' cases{k, 1}], cases(k, 2), status);
end

% A good call prints nothing.
expect_printed('[a, b, c] = axisconv(x, y, e, ''t'', 0, 0, 10, 4, 0.5, 0, ''lam'')', {}, '');
expect_printed('[a, b, c] = axisconv(q, y(1:2), e(1:2), ''q'', 1, 0, 10, 4, 0.8, 20, ''sq'')', {}, '');
finish_tests();
