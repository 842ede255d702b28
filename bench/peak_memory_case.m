% One process of bench/peak_memory.sh: makes the inputs of case CASE at n = 1e7
% (bench/bench_cases.m), then either calls the module once and keeps its outputs
% (MODE "call"), or calls the floor MEX for outputs of the given rows (MODE
% "floor", ROWS as "r1,r2,...": the host's own cost of returning them), or only
% fills plain arrays of those rows (MODE "ideal": inputs, outputs and Octave's
% own needs, with no MEX call at all). Prints the output rows.
args = argv();
c = bench_cases(){str2double(args{1})};
inputs = c.make(1e7);
if strcmp(args{2}, 'call')
  outputs = cell(1, c.nout);
  [outputs{:}] = feval(c.module, inputs{:});
elseif strcmp(args{2}, 'floor')
  outputs = cell(1, c.nout);
  [outputs{:}] = tofspec_floor(str2double(strsplit(args{3}, ',')), [], inputs{:});
else
  outputs = arrayfun(@(r) ones(r, 1), str2double(strsplit(args{3}, ',')), ...
                     'UniformOutput', false);
end
printf('%s|%s|%s\n', c.module, c.label, strjoin(cellfun(@(a) sprintf('%d', rows(a)), ...
                                                outputs, 'UniformOutput', false), ','));
