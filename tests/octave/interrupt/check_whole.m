function check_whole(t, Y, E, angles, X, A, B)
  % CHECK_WHOLE  After the interrupts an uninterrupted call gives, for a first,
  % middle and last detector, the bits of that detector converted alone.
  m = columns(Y);
  for j = [1, ceil(m / 2), m]
    [x, a, b] = axisconv(t, Y(:, j), E(:, j), 't', 1, 0, 10, 4, angles(j), 50, 'w');
    tally(isequal(X(:, min(j, columns(X))), x) && isequal(A(:, j), a) && ...
          isequal(B(:, j), b), sprintf('detector %d as converted alone', j));
  end
end
