function cases = spectra_cases(n, m)
  % SPECTRA_CASES  The matrix benchmarks' calls: every function on m spectra of n
  % bins (x shared, axisconv with each detector its own x2 and angle), as rows of
  % {name, function, outputs, inputs, which inputs are per spectrum (1: columns,
  % 2: one value each), the floor's output shapes}.
  rand('seed', 1);
  x = cumsum(0.5 + rand(n + 1, 1));
  Y = 10 * rand(n, m);
  E = 0.1 + rand(n, m);
  Y(ceil(n / 2), 1:7:end) = 1e4;       % spikes for deglitch
  t = 6000 + 4 * (0:n)';              % times of flight, microseconds
  x2 = 2 + 2 * rand(1, m);
  tt = 0.1 + 2.5 * rand(1, m);
  d = [x(1); (x(end) - x(1)) / (n / 2); x(end)];
  cases = {
    'gridcopy', @gridcopy, 2, {x, Y, E, x(1:2:end)}, [0 1 1 0], [floor(n / 2) floor(n / 2); m m]
    'gridlay',  @gridlay,  3, {x, Y, E, d}, [0 1 1 0], [n / 2 + 1, n / 2, n / 2; 1 m m]
    'binmerge', @binmerge, 3, {x, Y, E, x(1), 2 * (x(end) - x(1)) / n, x(end)}, ...
                [0 1 1 0 0 0], [n / 2 + 1, n / 2, n / 2; 1 m m]
    'areasum',  @areasum,  2, {x, Y, E, x(3), x(end - 2)}, [0 1 1 0 0], [1 1; m m]
    'gradone',  @gradone,  2, {x, Y, E}, [0 1 1], [n n; m m]
    'gradtwo',  @gradtwo,  2, {x, Y, E}, [0 1 1], [n n; m m]
    'axisconv', @axisconv, 3, {t, Y, E, 't', 1, 3, 10, x2, tt, 20, 'w'}, ...
                [0 1 1 0 0 0 0 2 2 0 0], [n + 1, n, n; m m m]
    'deglitch', @deglitch, 2, {x(1:end - 1), Y, E, [0; 0; 0; 2], [0; 0; 0; 3]}, ...
                [0 1 1 0 0], [n n; m m]
  };
end
