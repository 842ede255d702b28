#include "units/units_xconvert.h"

#include "base/kernel_status.h"
#include "base/vector_width.h"
#include "units/units_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace tofspec {

namespace {

enum class Power { square, inverse_square, linear, inverse, root, inverse_root };

// One loop per power and per zero or non-zero input offset, chosen once per call,
// so that the element loop has no branch and no general power function. Leaving
// out z - 0 changes no value (-0 - 0 is -0); the output offset is always added,
// since 0 + v turns a -0 into +0.
template <Power power, bool shift_in>
[[gnu::always_inline]] inline void convert(const double* x, double* xout, std::size_t n,
                                           double K, double offset_in,
                                           double offset_out) {
  for (std::size_t i = 0; i < n; ++i) {
    double z = x[i];
    if constexpr (shift_in)
      z = z - offset_in;
    double v;
    if constexpr (power == Power::square)
      v = K * (z * z);
    else if constexpr (power == Power::inverse_square)
      v = K / (z * z);
    else if constexpr (power == Power::linear)
      v = K * z;
    else if constexpr (power == Power::inverse)
      v = K / z;
    else if constexpr (power == Power::root)
      v = K * std::sqrt(std::abs(z));
    else
      v = K / std::sqrt(std::abs(z));
    xout[i] = offset_out + v;
  }
}

template <Power power>
[[gnu::always_inline]] inline void convert_shifted(const double* x, double* xout,
                                                   std::size_t n, double K,
                                                   double offset_in, double offset_out) {
  if (offset_in != 0)
    convert<power, true>(x, xout, n, K, offset_in, offset_out);
  else
    convert<power, false>(x, xout, n, K, offset_in, offset_out);
}

} // namespace

std::int32_t units_xconvert(std::span<const double> x, std::int32_t imin,
                            std::int32_t /*imax*/, double scale, double expo,
                            std::int32_t sign_in, double offset_in, std::int32_t sign_out,
                            double offset_out, std::span<double> xout) {
  const std::size_t n = xout.size();
  const std::int64_t first = std::int64_t{imin} - 1;
  if (first < 0 || static_cast<std::uint64_t>(first) + n > x.size()) {
    std::fill(xout.begin(), xout.end(), 0.0);
    return kernel_failure;
  }
  const double* in = x.data() + first;
  double* out = xout.data();
  const double m = units::nearest_whole(2 * expo);
  // Even powers cancel the input sign, and the half powers take |z| for
  // sign_in * z; the odd ones keep it, as the product of the signs.
  const double K_even = sign_out * scale;
  const double K_odd = static_cast<double>(std::int64_t{sign_in} * sign_out) * scale;
  if (m == 4)
    dispatch([&] {
      convert_shifted<Power::square>(in, out, n, K_even, offset_in, offset_out);
    });
  else if (m == -4)
    dispatch([&] {
      convert_shifted<Power::inverse_square>(in, out, n, K_even, offset_in, offset_out);
    });
  else if (m == 2)
    dispatch([&] {
      convert_shifted<Power::linear>(in, out, n, K_odd, offset_in, offset_out);
    });
  else if (m == -2)
    dispatch([&] {
      convert_shifted<Power::inverse>(in, out, n, K_odd, offset_in, offset_out);
    });
  else if (m == 1)
    dispatch(
        [&] { convert_shifted<Power::root>(in, out, n, K_even, offset_in, offset_out); });
  else if (m == -1)
    dispatch([&] {
      convert_shifted<Power::inverse_root>(in, out, n, K_even, offset_in, offset_out);
    });
  else {
    std::fill(xout.begin(), xout.end(), 0.0);
    return kernel_failure;
  }
  return 0;
}

} // namespace tofspec
