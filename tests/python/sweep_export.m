% The calls of a sweep record (tests/octave/sweep_calls_test.m with
% TOFSPEC_SWEEP_RECORD) that Python can make as Octave made them, as JSON: each
% with its inputs (real or complex doubles, logicals, texts of one row in ASCII),
% outputs as bytes, printed lines, message and identifier. Calls with any other
% input (single, int32, sparse, cell, struct) are left out: Python reads single
% and int32 arrays as float64, and has no sparse, cell or struct to give.
%   octave-cli sweep_export.m <record> <json>
args = argv();
record = load(args{end - 1});
record = record.sweep_record_;

function h = hex(values)
  h = sprintf('%02x', typecast(values(:), 'uint8'));
end

function [ok, given] = python_inputs(inputs)
  ok = true;
  given = cell(1, numel(inputs));
  for k = 1:numel(inputs)
    a = inputs{k};
    if isstruct(a) && isfield(a, 'empty_double_of_size')
      given{k} = struct('kind', 'double', 'size', a.empty_double_of_size, 're', '', 'im', '');
    elseif ischar(a) && ndims(a) == 2 && rows(a) <= 1 && all(double(a) < 128)
      given{k} = struct('kind', 'text', 'text', a(:)');
    elseif isa(a, 'double') && ~issparse(a)
      imaginary = '';
      if ~isreal(a)
        imaginary = hex(imag(a));
      end
      given{k} = struct('kind', 'double', 'size', size(a), 're', hex(real(a)), ...
                        'im', imaginary);
    elseif islogical(a) && ~issparse(a)
      given{k} = struct('kind', 'bool', 'size', size(a), 're', hex(double(a)), 'im', '');
    else
      ok = false;
      return;
    end
  end
end

calls = {};
for k = 1:numel(record)
  c = record(k);
  [ok, given] = python_inputs(c.args);
  if ~ok
    continue;
  end
  % The sweep's snapshots: {class, size, real bytes, imaginary bytes}.
  outputs = cellfun(@(s) struct('size', s{2}, 'bits', sprintf('%02x', s{3})), c.out, ...
                    'UniformOutput', false);
  calls{end + 1} = struct('label', c.label, 'name', c.name, 'nlhs', c.nlhs, ...
                          'args', {given}, 'message', c.message, ...
                          'identifier', c.identifier, 'printed', c.printed, ...
                          'out', {outputs});
end
f = fopen(args{end}, 'w');
fputs(f, jsonencode(calls));
fclose(f);
printf('%d of %d calls exported\n', numel(calls), numel(record));
