function varargout = checked_call(fn, varargin)
  % CHECKED_CALL  Calls fn with the inputs and checks that it left them unchanged,
  % bit for bit (the host shares input data between variables).
  before = cellfun(@snapshot, varargin, 'UniformOutput', false);
  [varargout{1:nargout}] = feval(fn, varargin{:});
  after = cellfun(@snapshot, varargin, 'UniformOutput', false);
  tally(isequal(before, after), sprintf('%s left its inputs unchanged', fn));
end

function bits = snapshot(a)
  if isnumeric(a) && isreal(a) && ~issparse(a)
    bits = {class(a), size(a), typecast(a(:), 'uint8')};
  else
    bits = {class(a), size(a), a};
  end
end
