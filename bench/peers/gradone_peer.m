function [yd, ed] = gradone_peer(x, y, e)
  % First derivative with errors in whole-vector operations: the slope at each
  % inner point of the parabola through it and its two neighbours, the end
  % points 0; histogram data (x one longer than y) at the bin centres.
  n = rows(y);
  if rows(x) != n
    x = (x(1:n) + x(2:n+1)) * 0.5;
  end
  yd = zeros(n, 1);
  ed = zeros(n, 1);
  if n <= 2
    return;
  end
  dx = diff(x(1:n));
  dl = dx(1:end-1);
  dr = dx(2:end);
  r = dl ./ dr;
  span = 1 ./ (dl + dr);
  dy = diff(y(1:n));
  yd(2:n-1) = (dy(1:end-1) ./ r + dy(2:end) .* r) .* span;
  left = e(1:n-2) ./ r;
  middle = (r - 1 ./ r) .* e(2:n-1);
  right = r .* e(3:n);
  ed(2:n-1) = sqrt(left .* left + (middle .* middle + right .* right)) .* span;
end
