function cases = bench_cases()
  % The cases of bench/compare.m: for each, the module, a label, the key of
  % its numpy timing (bench/numpy_compare.py makes the same data), the maker of
  % its inputs for a size n, its output count and, for areasum, what its floor
  % reads.
  cases = {
    bench_case('gridcopy', 'histogram', 'gridcopy', @rebin_inputs, 2)
    bench_case('gridlay', 'lin+kept+log', 'gridlay', @descriptor_inputs, 3)
    bench_case('binmerge', 'dx = 2.5', 'binmerge', @regroup_inputs, 3)
    bench_case('areasum', 'histogram', 'areasum_hist', @integrate_hist_inputs, 2, @between_limits)
    bench_case('areasum', 'points', 'areasum_points', @integrate_points_inputs, 2, @between_limits)
    bench_case('gradone', 'points', 'gradone', @derivative_inputs, 2)
    bench_case('gradtwo', 'points', 'gradtwo', @derivative_inputs, 2)
    bench_case('axisconv', 't -> e, mode 0', 'axisconv_t_e_0', @(n) units_inputs(n, 0), 3)
    bench_case('axisconv', 't -> w, mode 1', 'axisconv_t_w_1', @(n) units_inputs(n, 1), 3)
    bench_case('deglitch', '1% spikes', 'deglitch', @spike_inputs, 2)
  };
end

function x = boundaries(n)
  % n bins of uneven width near 1, strictly ascending.
  k = (0:n)';
  x = k + 0.25 * sin(0.7 * k);
end

function [y, e] = signal(n)
  k = (1:n)';
  y = 100 + 50 * sin(0.01 * k);
  e = 0.1 * sqrt(y);
end

function args = rebin_inputs(n)
  x = boundaries(n);
  [y, e] = signal(n);
  lo = x(1) + 0.37;
  hi = x(end) - 0.41;
  xout = lo + (hi - lo) * ((0:n)' / n);
  args = {x, y, e, xout};
end

function args = descriptor_inputs(n)
  % A linear, a kept-input and a logarithmic range, about n / 3 bins each.
  x = boundaries(n);
  [y, e] = signal(n);
  a = x(1) + n / 3;
  b = x(1) + 2 * n / 3;
  top = x(end) - 0.3;
  ratio = exp(log(top / b) * 3 / n) - 1;
  args = {x, y, e, [x(1) + 0.2; 0.9; a; 0; b; -ratio; top]};
end

function args = regroup_inputs(n)
  x = boundaries(n);
  [y, e] = signal(n);
  args = {x, y, e, x(1) + 0.5, 2.5, x(end) - 0.5};
end

function args = integrate_hist_inputs(n)
  x = boundaries(n);
  [y, e] = signal(n);
  args = {x, y, e, x(1) + 0.1 * n + 0.3, x(1) + 0.9 * n + 0.6};
end

function args = integrate_points_inputs(n)
  x = boundaries(n)(1:n);
  [y, e] = signal(n);
  args = {x, y, e, x(1) + 0.1 * n + 0.3, x(1) + 0.9 * n + 0.6};
end

function args = derivative_inputs(n)
  x = boundaries(n)(1:n);
  [y, e] = signal(n);
  args = {x, y, e};
end

function args = units_inputs(n, mode)
  % Times of flight in microseconds: 10 m before the sample, 2 m after it;
  % in mode 1 an incident energy of 20 meV, whose flight to the sample takes
  % about 5112 microseconds.
  [y, e] = signal(n);
  if mode == 0
    x = 1000 + 10 * boundaries(n) * (1000 / n);
    args = {x, y, e, 't', 0, 0, 10, 2, 0.5, 0, 'e'};
  else
    x = 5300 + boundaries(n) * (5000 / n);
    args = {x, y, e, 't', 1, 0, 10, 2, 0.5, 20, 'w'};
  end
end

function args = spike_inputs(n)
  % A smooth signal with 1% of its points four times too high.
  x = boundaries(n)(1:n);
  [y, e] = signal(n);
  k = (1:n)';
  spikes = mod(k * 7919, 100) == 13;
  y(spikes) = 4 * y(spikes);
  args = {x, y, e, [0; 0; 1; 1], [0; 0; 2; 3]};
end

function reads = between_limits(args)
  % areasum's floor also reads the data between its limits once.
  x = args{1};
  inside = nnz(x >= args{4} & x <= args{5});
  reads = [inside, inside, inside];
end

function c = bench_case(module, label, key, make, nout, reads)
  if nargin < 6
    reads = [];
  end
  c = struct('module', module, 'label', label, 'key', key, 'make', make, ...
             'nout', nout, 'reads', reads);
end
