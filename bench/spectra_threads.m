% Where a matrix call gains from threads (make bench): gridcopy and areasum on
% 200-bin spectra, from 10^4 to 10^7 elements of y, on one thread, with the
% frame's own choice (a thread per 10^5 elements of y, host/run/threads.cpp), and
% with every thread the machine has however small the call
% (TOFSPEC_THREAD_ELEMENTS=1).
%
%   octave-cli --path build/oct bench/spectra_threads.m   (or build/mex)

n = 200;
x = (0:n)';
printf('%10s %8s | %s | %s (us)\n', 'elements', 'spectra', ...
       'gridcopy: 1 thread, chosen, all', 'areasum: 1 thread, chosen, all');
for elements = [1e4 3e4 1e5 2e5 5e5 1e6 1e7]
  m = elements / n;
  Y = rand(n, m);
  times = zeros(1, 6);
  runs = max(3, round(2e6 / elements));
  for threads = 1:3
    setenv('TOFSPEC_NUM_THREADS', '');
    setenv('TOFSPEC_THREAD_ELEMENTS', '');
    if threads == 1
      setenv('TOFSPEC_NUM_THREADS', '1');
    elseif threads == 3
      setenv('TOFSPEC_THREAD_ELEMENTS', '1');
    end
    best = [inf inf];
    for r = 1:runs
      tic; [a, b] = gridcopy(x, Y, Y, x(1:2:end)); best(1) = min(best(1), toc);
      tic; [s, ds] = areasum(x, Y, Y, 3, 150); best(2) = min(best(2), toc);
    end
    times([threads, threads + 3]) = best;
  end
  printf('%10d %8d | %9.0f %9.0f %9.0f | %9.0f %9.0f %9.0f\n', elements, m, 1e6 * times);
end
setenv('TOFSPEC_NUM_THREADS', '');
setenv('TOFSPEC_THREAD_ELEMENTS', '');
