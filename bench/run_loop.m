function seconds = run_loop(code, args, floor_rows, floor_reads)
  % RUN_LOOP  Runs a timed_loop on the inputs ARGS and gives its seconds; the
  % floor's arguments rows_, reads_ and all_ (every input read whole) are set
  % when FLOOR_ROWS and FLOOR_READS are given.
  %
  % A peer frees far more than glibc keeps, so whatever ran after it would get
  % fresh pages from the system and pay their first touch (about 4 us per 4 KiB
  % page here), an artefact of the order. 48 MB of touched memory left free
  % before every contender (below glibc's trim threshold, in arrays below its
  % mmap threshold) gives each the same start.
  a = ones(3e6, 1);
  b = ones(3e6, 1);
  clear a b
  for k = 1:numel(args)
    eval(sprintf('a%d = args{%d};', k, k));
  end
  if nargin >= 4
    rows_ = floor_rows;
    reads_ = floor_reads;
    all_ = cellfun(@numel, args);
  end
  eval(code);
  seconds = elapsed_;
end
