function [yout, eout] = gridcopy_peer(x, y, e, xout)
  % Histogram rebin in whole-vector operations: the pieces where an input bin
  % and an output bin overlap are the gaps of the merged boundary lists; each
  % piece adds its length times the input density to its output bin (errors in
  % quadrature), and each output bin the walk reaches is divided by its width.
  nx = rows(x);
  no = rows(xout);
  n = nx - 1;
  m = no - 1;
  if n < 1
    error('gridcopy_peer: Check sizes of input arrays');
  end
  if m < 1
    error('gridcopy_peer: Check sizes of output arrays');
  end
  x = x(1:nx);
  xout = xout(1:no);
  yout = zeros(m, 1);
  eout = zeros(m, 1);
  if xout(1) >= x(nx) || x(1) >= xout(no)
    return;  % the ranges do not overlap: everything stays 0
  end
  lo = max(x(1), xout(1));
  hi = min(x(nx), xout(no));
  % Stable merge: where an input and an output boundary are equal the input
  % one comes first, which only adds a piece of length 0.
  [v, from] = sort([x; xout]);
  inside = v >= lo & v <= hi;
  v = v(inside);
  in_bin = cumsum(from <= nx);
  out_bin = cumsum(from > nx);
  in_bin = min(max(in_bin(inside)(1:end-1), 1), n);
  out_bin = min(max(out_bin(inside)(1:end-1), 1), m);
  d = diff(v);
  piece_e = d .* e(in_bin);
  positive = find(d > 0);
  reached = out_bin(positive(1)):out_bin(positive(end));
  sums = accumarray(out_bin, d .* y(in_bin), [m, 1]);
  squares = accumarray(out_bin, piece_e .* piece_e, [m, 1]);
  width = xout(reached + 1) - xout(reached);
  yout(reached) = sums(reached) ./ width;
  eout(reached) = sqrt(squares(reached)) ./ width;
end
