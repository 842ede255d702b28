function [yd, ed] = gradtwo_peer(x, y, e)
  % Second derivative with errors in whole-vector operations: the difference of
  % the right and left slopes over half the two spacings, the end points 0;
  % histogram data (x one longer than y) at the bin centres.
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
  span = 2 ./ (dl + dr);
  slope = diff(y(1:n)) ./ dx;
  yd(2:n-1) = (slope(2:end) - slope(1:end-1)) .* span;
  inverse = 1 ./ dx;
  middle = (inverse(1:end-1) + inverse(2:end)) .* e(2:n-1);
  right = e(3:n) ./ dr;
  left = e(1:n-2) ./ dl;
  ed(2:n-1) = sqrt(left .* left + (middle .* middle + right .* right)) .* span;
end
