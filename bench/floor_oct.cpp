// The host's own cost of a call for the native modules, as floor_mex.cpp is for
// the MEX files: it checks nothing, creates outputs of the given sizes through
// Octave's own interface and returns them as they are.
//   [out1, ..., outN] = tofspec_floor(rows, reads, in1, in2, ...)
// rows(k) is the row count of output k (column vectors, zero-filled, as the
// modules create them); reads(k), when given, is how many elements of input k
// to read once. Inputs are read through const access, which never unshares them.

#include <octave/oct.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

volatile std::uint64_t sink;

octave_idx_type count(const NDArray& list, octave_idx_type k) {
  if (k >= list.numel())
    return 0;
  const double v = list(k);
  return v > 0 ? static_cast<octave_idx_type>(v) : 0;
}

} // namespace

DEFUN_DLD(tofspec_floor, args, nargout,
          "[out1, ..., outN] = tofspec_floor(rows, reads, in1, in2, ...)") {
  const NDArray rows = args.length() > 0 ? args(0).array_value() : NDArray();
  const NDArray reads = args.length() > 1 ? args(1).array_value() : NDArray();
  std::uint64_t folded = 0;
  for (int k = 2; k < args.length(); ++k) {
    // A text (axisconv's units) has nothing of a number to read.
    const octave_idx_type n = std::min(count(reads, k - 2), args(k).numel());
    if (n == 0 || !args(k).is_double_type())
      continue;
    const NDArray a = args(k).array_value();
    const double* p = a.data();
    for (octave_idx_type i = 0; i < n; ++i)
      folded ^= std::bit_cast<std::uint64_t>(p[i]);
  }
  sink = folded;
  const int outputs = std::max(nargout, 1);
  octave_value_list out(outputs);
  for (int k = 0; k < outputs; ++k)
    out(k) = NDArray(dim_vector(count(rows, k), 1), 0.0);
  return out;
}
