function check_interrupted(label, now, sent, X, A, B)
  % CHECK_INTERRUPTED  The call that the signal stopped assigned nothing (X, A
  % and B still hold 1, 2 and 3), and the session took this command, begun at
  % now, within half a second of the signal sent at the time in file sent.
  latency = now - load(sent);
  printf('%s: the next command ran %.3f s after the signal\n', label, latency);
  tally(isequal(X, 1) && isequal(A, 2) && isequal(B, 3), [label ': outputs unchanged']);
  tally(latency >= 0 && latency < 0.5, sprintf('%s: stopped in %.3f s', label, latency));
end
