function [xout, yout, eout] = gridlay_peer(x, y, e, xbounds)
  % New bin boundaries from a descriptor (x1, d1, x2, ..., xp+1, or x1, x2),
  % each range whole-vector at a time: linear bins of width d > 0, logarithmic
  % bins of ratio 1 - d for d < 0, the input boundaries inside the range for
  % d = 0; then the rebin of gridcopy_peer onto them.
  nd = rows(xbounds);
  if nd < 2 || (mod(nd, 2) == 0 && nd > 2)
    error('gridlay_peer: Check size of xbounds array');
  end
  if nd == 2
    xbounds = [xbounds(1); 0; xbounds(2)];
    nd = 3;
  end
  nx = rows(x);
  x = x(1:nx);
  pieces = cell((nd - 1) / 2 + 1, 1);
  checked = false;
  for r = 1:(nd - 1) / 2
    lo = xbounds(2*r - 1);
    d = xbounds(2*r);
    hi = xbounds(2*r + 1);
    if hi <= lo
      error('gridlay_peer: Check boundaries monotonically increasing');
    end
    if d > 0
      k = fix((hi - lo) / d - 1.0e-10);
      k = k + (lo + k * d < hi);
      pieces{r} = d * (0:k-1)' + lo;
    elseif d < 0
      if lo <= 0
        error('gridlay_peer: Logarithmic bins starting with XLO <= 0 forbidden');
      end
      L = log(1 - d);
      k = fix(log(hi / lo) / L - 1.0e-10);
      k = k + (lo * exp(k * L) < hi);
      pieces{r} = lo * exp((0:k-1)' * L);
    else
      if !checked && nx >= 2 && min(diff(x)) <= 0
        error('gridlay_peer: Input x array is not strictly monotonic increasing');
      end
      checked = true;
      % The input boundaries strictly inside the range, after lo itself.
      first = lookup(x, lo) + 1;
      last = lookup(x, hi);
      if last >= 1 && x(last) == hi
        last = last - 1;
      end
      pieces{r} = [lo; x(first:last)];
    end
  end
  pieces{end} = hi;
  xout = vertcat(pieces{:});
  [yout, eout] = gridcopy_peer(x, y, e, xout);
end
