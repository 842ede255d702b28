// The work of tofspec_return_mex.cpp through Octave's own extension interface: each
// output is an Octave array created once, filled in place and returned as it
// is; the inputs are read through const access, which never unshares them.
//   [out1, ..., outN] = tofspec_return_oct(m, n, read, zeroed, in1, in2, ...)

#include <octave/oct.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

volatile std::uint64_t sink;

} // namespace

DEFUN_DLD(tofspec_return_oct, args, nargout,
          "[out1, ..., outN] = tofspec_return_oct(m, n, read, zeroed, in1, ...)") {
  if (args.length() < 4)
    error("m, n, read and zeroed");
  const octave_idx_type m = std::max<octave_idx_type>(args(0).idx_type_value(), 0);
  const octave_idx_type n = std::max<octave_idx_type>(args(1).idx_type_value(), 0);
  const bool read = args(2).double_value() != 0, zeroed = args(3).double_value() != 0;
  std::uint64_t folded = 0;
  for (octave_idx_type k = 4; read && k < args.length(); ++k) {
    const NDArray a = args(k).array_value();
    const double* p = a.data();
    const octave_idx_type count = a.numel();
    for (octave_idx_type i = 0; i < count; ++i)
      folded ^= std::bit_cast<std::uint64_t>(p[i]);
  }
  sink = folded;
  const double value = static_cast<double>(folded & 1U) + 1.0;
  const int outputs = std::max(nargout, 1);
  octave_value_list out(outputs);
  for (int k = 0; k < outputs; ++k) {
    NDArray a = zeroed ? NDArray(dim_vector(m, n), 0.0) : NDArray(dim_vector(m, n));
    double* p = a.fortran_vec();
    std::fill(p, p + m * n, value);
    out(k) = a;
  }
  return out;
}
