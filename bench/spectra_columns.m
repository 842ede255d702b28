% SPECTRA_COLUMNS  Column-by-column calls of f over columns cols of the inputs in args (a cell;
% spectra inputs marked in per), each output stacked as a column, padded with
% NaN to the longest.
function out = spectra_columns(f, nout, args, per, cols)
  out = cell(1, nout);
  one = cell(1, nout);
  for j = cols
    a = args;
    for k = find(per)
      if columns(args{k}) > 1
        a{k} = args{k}(:, j);
      elseif numel(args{k}) > 1 && per(k) == 2
        a{k} = args{k}(j);
      end
    end
    [one{:}] = f(a{:});
    if j == cols(1)
      for s = 1:nout
        out{s} = NaN(numel(one{s}), numel(cols));
      end
    end
    for s = 1:nout
      n = numel(one{s});
      if n > rows(out{s})
        out{s}(end + 1:n, :) = NaN;
      end
      out{s}(1:n, j - cols(1) + 1) = one{s};
    end
  end
end
