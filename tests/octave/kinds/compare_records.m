% Two records of tests/octave/sweep_calls_test.m (TOFSPEC_SWEEP_RECORD), one
% made with the MEX files and one with the native modules: every call must
% give the same outputs bit for bit, the same printed lines, the same error
% message and identifier.
%   octave-cli --path tests/octave/support compare_records.m <mex record> <native record>
args = argv();
a = load(args{end - 1});
b = load(args{end});
a = a.sweep_record_;
b = b.sweep_record_;

% The outputs are kept as bytes (snapshot in the sweep), so isequal compares
% bits, NaN payloads and the sign of zero included.
function where = first_difference(a, b)
  where = '';
  if numel(a) ~= numel(b)
    where = sprintf('%d calls against %d', numel(a), numel(b));
    return;
  end
  for k = 1:numel(a)
    for field = {'label', 'message', 'identifier', 'printed', 'out'}
      if ~isequal(a(k).(field{1}), b(k).(field{1}))
        where = sprintf('call %d (%s): %s differs', k, a(k).label, field{1});
        return;
      end
    end
  end
end

tally(numel(a) > 100, sprintf('%d calls recorded', numel(a)));
where = first_difference(a, b);
tally(isempty(where), ['the kinds agree: ' where]);
% The comparison itself sees one changed bit of one output, and a changed text.
with_output = find(arrayfun(@(r) ~isempty(r.out) && ~isempty(r.out{1}{3}), a), 1);
changed = a;
changed(with_output).out{1}{3}(1) = bitxor(changed(with_output).out{1}{3}(1), uint8(1));
tally(~isempty(first_difference(a, changed)), 'one changed bit of an output is seen');
with_error = find(arrayfun(@(r) ~isempty(r.message), a), 1);
changed = a;
changed(with_error).message(end + 1) = ' ';
tally(~isempty(first_difference(a, changed)), 'one blank more in an error is seen');
finish_tests();
