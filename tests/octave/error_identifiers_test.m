% Callers can catch module errors by identifier, tofspec:<module>:<what>.
x = (1:4)';
y = [1; 4; 9; 16];
e = ones(4, 1);
cases = {
  % call as typed                              identifier
  '[a, b] = gradone(x, y)'                     'tofspec:gradone:nargin'
  'a = gradone(x, y, e)'                       'tofspec:gradone:nargout'
  '[a, b] = gradone(x, ''y'', e)'              'tofspec:gradone:notNumeric'
  '[a, b] = gradone(x, y, single(e))'          'tofspec:gradone:notDouble'
  '[a, b] = gradone(zeros(2^31, 0), y, e)'     'tofspec:gradone:tooManyRows'
  '[a, b] = gradone(x'', y, e)'                'tofspec:gradone:notColumn'
  '[a, b] = gradone(x, y, e(1:3))'             'tofspec:gradone:tooShort'
  '[a, b, c] = gradtwo(x, y, e)'               'tofspec:gradtwo:nargout'
  '[a, b] = gradtwo(x, y, e + 1i)'             'tofspec:gradtwo:notDouble'
  '[a, b] = gradtwo(x(1:2), y, e)'             'tofspec:gradtwo:tooShort'
  '[a, b] = gradtwo(x, y'', e)'                'tofspec:gradtwo:notColumn'
  '[a, b] = gradone([x; 5; 6], y, e)'          'tofspec:gradone:notMatched'
  '[a, b] = gradtwo(x, y, [e; 1])'             'tofspec:gradtwo:notMatched'
  '[a, b] = gradone([1; NaN; 3; 4], y, e)'     'tofspec:gradone:notFinite'
  '[a, b] = gridcopy([0; 2; 1], [1; 1], [1; 1], [0; 2])' 'tofspec:gridcopy:notAscending'
  '[a, b] = areasum(x, y, e, NaN, 3)'          'tofspec:areasum:notFinite'
  '[a, b, c] = binmerge((0:4)'', y, e, 0, NaN, 4)' 'tofspec:binmerge:notFinite'
};
for k = 1:rows(cases)
  expect_identifier(cases{k, 1}, cases{k, 2});
end

% Every module names itself in its identifiers.
modules = module_names();
for k = 1:numel(modules)
  expect_identifier([modules{k} '()'], sprintf('tofspec:%s:nargin', modules{k}));
end
finish_tests();
