function code = timed_loop(fn, nargs, nout, calls, extra)
  % TIMED_LOOP  A loop of CALLS calls of FN on a1..a<NARGS> into o1..o<NOUT>, as
  % Octave code parsed before the clock starts (run it with run_loop). EXTRA
  % names arguments put before the inputs (the floor's rows_ and reads_).
  if nargin < 5
    extra = '';
  end
  outs = strjoin(arrayfun(@(k) sprintf('o%d', k), 1:nout, 'UniformOutput', false), ',');
  ins = strjoin(arrayfun(@(k) sprintf('a%d', k), 1:nargs, 'UniformOutput', false), ',');
  if !isempty(extra)
    ins = [extra ',' ins];
  end
  code = sprintf(['clear o1 o2 o3; t0_ = tic; for k_ = 1:%d, [%s] = %s(%s); end; ' ...
                  'elapsed_ = toc(t0_);'], calls, outs, fn, ins);
end
