function finish_tests()
  % FINISH_TESTS  Prints the counts and ends the session, failing if any check did.
  [passed, failed] = tally();
  printf('%d passed, %d failed\n', passed, failed);
  exit(failed > 0);
end
