function [passed, failed] = tally(ok, label)
  % TALLY  Records one check (a failing one prints its label) and gives the counts.
  persistent p f
  if isempty(p)
    p = 0;
    f = 0;
  end
  if nargin > 0
    if ok
      p = p + 1;
    else
      f = f + 1;
      printf('FAIL: %s\n', label);
    end
  end
  passed = p;
  failed = f;
end
