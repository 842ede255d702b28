function [s, err] = areasum_peer(x, y, e, xlo, xhi)
  % Integral between two limits with its error, in whole-vector operations.
  % Histogram data (x one longer than y, y a density): whole bins plus the
  % covered parts of the two bins holding the limits, errors in quadrature.
  % Point data: the trapezoid rule, closed at each limit by the straight line
  % through the two points around it; each point's error enters once with its
  % whole weight. Limits outside the data are pulled in to its ends.
  nx = rows(x);
  n = rows(y);
  xlo = xlo(1);
  xhi = xhi(1);
  if xlo > xhi
    error('areasum_peer: Lower integration limit greater than upper integration limit');
  end
  if nx == n
    [s, err] = points(x(1:n), y(1:n), e(1:n), xlo, xhi);
  else
    [s, err] = histogram(x(1:n+1), y(1:n), e(1:n), xlo, xhi);
  end
end

function [ml, mu, xa, xb] = limits(x, xlo, xhi)
  np = rows(x);
  ml = lookup(x, xlo);  % last position <= xlo, so the first >= xlo is ml or ml + 1
  if ml == 0 || x(ml) < xlo
    ml = ml + 1;
  end
  if ml > np
    error('areasum_peer: Lower integration limit greater than maximum abscissa');
  end
  mu = lookup(x, xhi);
  if mu == 0
    error('areasum_peer: Upper integration limit less than minimum abscissa');
  end
  xa = max(xlo, x(1));
  xb = min(xhi, x(np));
end

function [s, err] = histogram(x, y, e, xlo, xhi)
  n = rows(y);
  if n < 1
    error('areasum_peer: Must have at least one bin to perform integration');
  end
  [ml, mu, xa, xb] = limits(x, xlo, xhi);
  if ml == mu + 1
    f = xb - xa;
    s = f * y(mu);
    err = f * e(mu);
    return;
  end
  whole = (ml:mu-1)';
  w = x(whole + 1) - x(whole);
  we = w .* e(whole);
  s = sum(w .* y(whole));
  squares = sum(we .* we);
  if ml >= 2
    f = x(ml) - xa;
    s = s + f * y(ml - 1);
    t = f * e(ml - 1);
    squares = squares + t * t;
  end
  if mu <= n
    f = xb - x(mu);
    s = s + f * y(mu);
    t = f * e(mu);
    squares = squares + t * t;
  end
  err = sqrt(abs(squares));
end

function [s, err] = points(x, y, e, xlo, xhi)
  n = rows(y);
  if n < 2
    error('areasum_peer: Must have at least two data points to perform integration');
  end
  [ml, mu, xa, xb] = limits(x, xlo, xhi);
  if mu < ml
    P = (xb - xa) / (x(ml) - x(mu)) * 0.5;
    A = (x(ml) - xa) + (x(ml) - xb);
    B = (xa - x(mu)) + (xb - x(mu));
    s = (y(mu) * A + y(ml) * B) * P;
    tb = e(ml) * B;
    ta = e(mu) * A;
    err = sqrt(tb * tb + ta * ta) * P;
    return;
  end
  inner = diff(x(ml:mu));
  % Twice the integral: closing stretches and whole intervals, in that order.
  left = 0;
  wl = [];
  Lml = 0;
  if ml >= 2
    h = x(ml) - x(ml - 1);
    wl = (x(ml) - xa) * (x(ml) - xa) / h;
    Lml = (x(ml) - xa) * (x(ml) + xa - 2 * x(ml - 1)) / h;
    left = wl * y(ml - 1) + Lml * y(ml);
  end
  right = 0;
  wr = [];
  Rmu = 0;
  if mu <= n - 1
    h = x(mu + 1) - x(mu);
    wr = (xb - x(mu)) * (xb - x(mu)) / h;
    Rmu = (xb - x(mu)) * (2 * x(mu + 1) - x(mu) - xb) / h;
    right = Rmu * y(mu) + wr * y(mu + 1);
  end
  s = 0.5 * sum([left; inner .* (y(ml+1:mu) + y(ml:mu-1)); right]);
  W = [Lml; inner] + [inner; Rmu];
  we = [wl * e(max(ml - 1, 1):ml - 1); W .* e(ml:mu); wr * e(mu + 1:min(mu + 1, n))];
  err = 0.5 * sqrt(sum(we .* we));
end
