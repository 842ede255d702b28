function [xout, yout, eout] = binmerge_peer(x, y, e, xlo, dx, xhi)
  % Regrouping in whole-vector operations. Each boundary's successor (the
  % first later boundary that makes a bin at least dx wide, or at least 1 - dx
  % times its start for dx < 0) is found for all boundaries at once; the chain
  % of successors from the first boundary in range is then followed by pointer
  % doubling, and the merged bins are summed with accumarray in input order.
  xlo = xlo(1);
  dx = dx(1);
  xhi = xhi(1);
  nx = rows(x);
  nin = nx - 1;
  if xlo >= xhi
    error('binmerge_peer: Check that XMIN < XMAX');
  end
  if xlo <= 0 && dx < 0
    error('binmerge_peer: Check XMIN > 0 for logarithmic bins');
  end
  if nin < 1 || rows(y) != nin
    error('binmerge_peer: Check sizes of input histogram data arrays');
  end
  x = x(1:nx);
  % first_at_least(t): the first position whose boundary is >= t (nx + 1 if
  % none), counted on the reversed, negated boundaries so that equal
  % boundaries resolve to the first of them.
  reversed = -x(end:-1:1);
  first_at_least = @(t) nx + 1 - lookup(reversed, -t);
  imin = first_at_least(xlo);
  imax = lookup(x, xhi);
  if imin == imax || imax == 0 || imin > nin + 1
    error('binmerge_peer: No complete input bins in range XMIN to XMAX');
  end
  starts = (imin:imax)';
  if dx >= 0
    target = x(starts) + dx;
  else
    target = (1 - dx) * x(starts);
  end
  % Positions are taken relative to imin - 1; the end mark (imax + 1) points
  % to itself.
  ends = imax + 1;
  next = max(first_at_least(target), starts + 1);
  next(next > imax) = ends;
  jump = [next; ends] - (imin - 1);
  chain = 1;
  stop = ends - (imin - 1);
  while chain(end) != stop
    chain = [chain; jump(chain)];
    jump = jump(jump);
  end
  chain = chain(chain != stop) + (imin - 1);
  nb = numel(chain) - 1;
  if nb < 1
    error('binmerge_peer: No complete output bins in range XMIN to XMAX');
  end
  xout = x(chain);
  merged = (chain(1):chain(end) - 1)';
  group = zeros(numel(merged), 1);
  group(chain(1:end-1) - chain(1) + 1) = 1;
  group = cumsum(group);
  w = x(merged + 1) - x(merged);
  we = w .* e(merged);
  total = xout(2:end) - xout(1:end-1);
  yout = accumarray(group, w .* y(merged), [nb, 1]) ./ total;
  eout = sqrt(accumarray(group, we .* we, [nb, 1])) ./ total;
end
