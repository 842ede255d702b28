% Every function on a matrix of spectra in a real session: each output column
% bit for bit what its spectrum alone gives, at 1, 2 and 8 threads; padded grids
% fed back in; the lines and failures of many spectra; mismatched shapes.
1;

% Spectrum j's own column of input a (per(k) = 1), its value (per(k) = 2), or a.
function v = own(a, kind, j)
  v = a;
  if kind == 1 && columns(a) > 1
    v = a(:, j);
    last = find(!isnan(v), 1, 'last');   % NaN rows at the end: a padded grid
    v = v(1:last);
  elseif kind == 2 && numel(a) > 1
    v = a(j);
  end
end

function out = by_columns(f, nout, args, per, m)
  out = cell(1, nout);
  one = cell(1, nout);
  xs = find(per == 1, 1);
  for j = 1:m
    a = args;
    for k = find(per)
      a{k} = own(args{k}, per(k), j);
    end
    % y and e lose as many rows as x's NaN padding.
    cut = numel(args{xs}(:, min(j, columns(args{xs})))) - numel(a{xs});
    for k = find(per == 3)
      a{k} = args{k}(1:end - cut, j);
    end
    [one{:}] = f(a{:});
    for s = 1:nout
      n = numel(one{s});
      if j == 1
        out{s} = NaN(n, m);
      elseif n > rows(out{s})
        out{s}(end + 1:n, :) = NaN;
      end
      out{s}(1:n, j) = one{s};
    end
  end
end

rand('seed', 3);
m = 1000;
n = 40;
x = cumsum(0.5 + rand(n + 1, 1));
X = cumsum(0.5 + rand(n + 1, m));
for j = 2:3:m
  X(end - mod(j, 9):end, j) = NaN;      % ragged grids, padded
end
Y = 10 * rand(n, m);
E = 0.1 + rand(n, m);
Y(end - 3:end, 2:3:end) = 1e300;       % rows beyond a padded grid: never read
t = 6000 + 50 * (0:n)';
x2 = 2 + rand(1, m);
tt = 0.2 + 2 * rand(m, 1);
% function, outputs, inputs, per spectrum (1: abscissa, 2: value, 3: y or e)
cases = {
  @gridcopy, 2, {X, Y, E, x(1:3:end)},                 [1 3 3 0]
  @gridlay,  3, {X, Y, E, [x(2); 0; x(end - 1)]},      [1 3 3 0]
  @binmerge, 3, {X, Y, E, x(1), 1.7, x(end)},          [1 3 3 0 0 0]
  @areasum,  2, {x, Y, E, x(4) + rand(m, 1), x(end)},  [1 3 3 2 0]
  @gradone,  2, {X, Y, E},                             [1 3 3]
  @gradtwo,  2, {x(1:end - 1), Y, E},                  [1 3 3]
  @axisconv, 3, {t, Y, E, 't', 1, 3, 10, x2, tt, 20, 'w'}, [1 3 3 0 0 0 0 2 2 0 0]
  @deglitch, 2, {x(1:end - 1), Y, E, [0; 0; 0; 2], [0; 0; 0; 3]}, [1 3 3 0 0]
  % Grids shared by all spectra, made once: x shared, and every parameter too.
  @binmerge, 3, {x, Y, E, x(2), -0.05, x(end)},        [1 3 3 0 0 0]
  @axisconv, 3, {t, Y, E, 't', 1, 3, 10, 2.5, 0.7, 20, 'e2'}, [1 3 3 0 0 0 0 0 0 0 0]
};
setenv('TOFSPEC_THREAD_ELEMENTS', '1');
for c = 1:rows(cases)
  [f, nout, args, per] = cases{c, :};
  name = func2str(f);
  want = by_columns(f, nout, args, per, m);
  for threads = {'1', '2', '8'}
    setenv('TOFSPEC_NUM_THREADS', threads{1});
    got = cell(1, nout);
    [got{:}] = checked_call(name, args{:});
    for s = 1:nout
      if columns(got{s}) == 1
        want{s} = want{s}(:, 1);          % a grid the same for every spectrum
      elseif rows(got{s}) == 1
        want{s} = want{s}(:)';            % areasum's 1-by-m rows
      end
    end
    tally(isequaln(got, want), sprintf('%s: a matrix gives its columns, %s threads', ...
                                       name, threads{1}));
  end
end
setenv('TOFSPEC_NUM_THREADS', '');
setenv('TOFSPEC_THREAD_ELEMENTS', '');

% axisconv's padded output, regridded and integrated, spectrum by spectrum.
[w, yw, ew] = axisconv([t, [t(1:end - 5); NaN(5, 1)]], Y(:, 1:2), E(:, 1:2), 't', 1, 3, 10, ...
                       2.5, [0.5; 1], 20, 'w');
[wg, yg, eg] = gridlay(w, yw, ew, [-40; 1; 19]);
[s, ds] = areasum(wg, yg, eg, -30, 15);
[w1, y1, e1] = axisconv(t(1:end - 5), Y(1:end - 5, 2), E(1:end - 5, 2), 't', 1, 3, 10, 2.5, 1, 20, 'w');
[wg1, yg1, eg1] = gridlay(w1, y1, e1, [-40; 1; 19]);
[s1, ds1] = areasum(wg1, yg1, eg1, -30, 15);
tally(columns(wg) == 1 && isequal([s(2), ds(2)], [s1, ds1]), 'padded outputs feed the next call');

% Lines of many spectra once each, with their count and first spectrum; the
% lowest failing spectrum ends the call, after its own line.
limits = [0; 1.5; 0; 2];
below = 'Lower integration limit less than minimum abscissa (integrate_1d_hist)';
expect_printed('[a, b] = areasum((1:3)'', ones(2, 4), ones(2, 4), limits, 3)', ...
               {below, '  (printed by 2 spectra, the first spectrum 1)'}, '');
bad = sprintf('%-80s', 'Problems with input pars (IERR =   -100)');
expect_printed('[a, b, c] = axisconv(t, Y(:, 1:3), E(:, 1:3), ''t'', 0, 0, 10, [4; -20; -20], 0.5, 0, ''lam'')', ...
               {'ERROR: Check the parameters: emode, delta, x1, x2, twotheta, efix'}, ...
               ['Spectrum 2: ' bad]);
try
  evalc('[a, b, c] = axisconv(t, Y(:, 1:3), E(:, 1:3), ''t'', 0, 0, 10, [4; -20; -20], 0.5, 0, ''lam'');');
  tally(false, 'a failing spectrum ends the call');
catch err
  tally(strcmp(err.identifier, 'tofspec:axisconv:status'), 'the failing spectrum''s identifier');
end

% Shapes that do not agree.
expect_error('[a, b] = gridcopy(x, Y, E(:, 1:5), x)', 'Input #3 must be 40-by-1000 (it is 40-by-5).');
expect_error('[a, b] = gradone(X(:, 1:2), Y, E)', 'Input #1 must have 1 or 1000 columns (it has 2).');
expect_error('[a, b] = areasum(x, Y, E, [1 2], 5)', 'Input #4 must have 0, 1 or 1000 elements (it has 2).');
expect_error('[a, b] = gridcopy(x(1:end - 1), Y, E, x)', 'Input #2 must have 39 rows (it has 40).');
expect_identifier('[a, b] = gridcopy(x, Y, E(:, 1:5), x)', 'tofspec:gridcopy:notMatched');
finish_tests();
