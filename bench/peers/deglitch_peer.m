function [yout, eout] = deglitch_peer(x, y, e, options, values)
  % Spike removal in whole-vector operations. Points outside the optional
  % limits go first; then every retained point is judged at once against its
  % neighbours in the list retained before the pass (the pass is a single one,
  % so no judgement depends on another), with the ratio test, the significance
  % test or both; every removed point is filled by linear interpolation between
  % its nearest retained neighbours, or by the nearest one beyond the ends.
  n = rows(y);
  r = round(options(1:4));
  s = 8 * r(1) + 4 * r(2) + 2 * r(3) + r(4);
  if !(s >= 0 && s <= 15)
    error('deglitch_peer: Options must combine to a selector from 0 to 15.');
  end
  if rows(x) != n
    x = (x(1:n) + x(2:n+1)) * 0.5;
  else
    x = x(1:n);
  end
  y = y(1:n);
  e = e(1:n);
  keep = true(n, 1);
  if bitand(s, 8)
    keep = keep & !(y < values(1));
  end
  if bitand(s, 4)
    keep = keep & !(y > values(2));
  end
  p = find(keep);
  m = numel(p);
  if m == 0
    error('deglitch_peer: All data removed');
  end
  ratio = bitand(s, 2) != 0;
  significance = bitand(s, 1) != 0;
  if m > 2 && (ratio || significance)
    u = p(1:m-2);
    v = p(2:m-1);
    w = p(3:m);
    y1 = y(u);
    y2 = y(v);
    y3 = y(w);
    flag = (y2 > y1 & y2 > y3) | (y2 < y1 & y2 < y3);
    if significance
      S = abs(values(4));
      eu = e(u);
      ev = e(v);
      ew = e(w);
      flag = flag & abs(y2 - y1) >= S * sqrt(eu .* eu + ev .* ev) ...
                  & abs(y2 - y3) >= S * sqrt(ev .* ev + ew .* ew);
    end
    if ratio
      F = max(abs(values(3)), 1);
      a1 = abs(y1);
      a2 = abs(y2);
      a3 = abs(y3);
      flag = flag & ((y1 > 0 & y2 > 0 & y3 > 0) | (y1 < 0 & y2 < 0 & y3 < 0)) ...
                  & (a2 > F * max(a1, a3) | a2 < min(a1, a3) / F);
    end
    if any(flag)
      keep(v(flag)) = false;
      p = find(keep);
    end
  end
  yout = y;
  eout = e;
  gone = find(!keep);
  if isempty(gone)
    return;
  end
  before = lookup(p, gone);  % retained neighbours: p(before) < gone < p(before + 1)
  lead = before == 0;
  trail = before == numel(p);
  yout(gone(lead)) = y(p(1));
  eout(gone(lead)) = e(p(1));
  yout(gone(trail)) = y(p(end));
  eout(gone(trail)) = e(p(end));
  inner = !(lead | trail);
  i = gone(inner);
  a = p(before(inner));
  b = p(before(inner) + 1);
  d = x(b) - x(a);
  wa = x(b) - x(i);
  wb = x(i) - x(a);
  yout(i) = (y(a) .* wa + y(b) .* wb) ./ d;
  ta = e(a) .* wa;
  tb = e(b) .* wb;
  eout(i) = sqrt(ta .* ta + tb .* tb) ./ d;
end
