#include "units_convert.h"

#include "kernel_status.h"
#include "remark.h"
#include "units_arithmetic.h"
#include "units_tables.h"
#include "units_xconvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tofspec {

namespace {

bool is_squared(std::int32_t qtype) {
  return qtype == 2 || qtype == -2;
}

// Whether every position the conversion reads and writes lies in its array.
bool sizes_fit(std::span<const double> x, std::span<const double> y,
               std::span<const double> e, std::int32_t imin, std::span<double> xout,
               std::span<double> yout, std::span<double> eout) {
  if (imin < 1)
    return false;
  const std::size_t first = static_cast<std::size_t>(imin) - 1;
  const std::size_t n = xout.size();
  const auto bins_fit = [&](std::span<double> out, std::span<const double> in) {
    return out.empty() || (out.size() < n && first + out.size() <= in.size());
  };
  return first + n <= x.size() && bins_fit(yout, y) && bins_fit(eout, e);
}

// Signal and errors per unit of the new abscissa, keeping the counts of each bin;
// both scale by the same ratio, found once where both have the bin. When the new
// abscissa descends, each array is written end for end over its own length.
void scale_by_widths(std::span<const double> x, std::size_t first,
                     std::span<const double> xout, std::span<const double> y,
                     std::span<const double> e, std::span<double> yout,
                     std::span<double> eout, bool reversed) {
  const auto ratio = [&](std::size_t i) {
    const std::size_t j = first + i;
    return std::abs((x[j + 1] - x[j]) / (xout[i + 1] - xout[i]));
  };
  const auto place = [&](std::span<double> out, std::size_t i) -> double& {
    return out[reversed ? out.size() - 1 - i : i];
  };
  const std::size_t both = std::min(yout.size(), eout.size());
  for (std::size_t i = 0; i < both; ++i) {
    const double r = ratio(i);
    place(yout, i) = r * y[first + i];
    place(eout, i) = r * e[first + i];
  }
  for (std::size_t i = both; i < yout.size(); ++i)
    place(yout, i) = ratio(i) * y[first + i];
  for (std::size_t i = both; i < eout.size(); ++i)
    place(eout, i) = ratio(i) * e[first + i];
}

} // namespace

std::int32_t units_convert(std::span<const double> x, std::span<const double> y,
                           std::span<const double> e, std::int32_t emode, double twotheta,
                           double efix, std::int32_t imin, std::int32_t imax,
                           double scale, double expo, std::int32_t sign_in,
                           double offset_in, std::int32_t qtype_in, std::int32_t sign_out,
                           double offset_out, std::int32_t qtype_out,
                           std::span<double> xout, std::span<double> yout,
                           std::span<double> eout) {
  const auto fail = [&] {
    remark("ERROR: Problems in x-axis conversion");
    std::fill(xout.begin(), xout.end(), 0.0);
    std::fill(yout.begin(), yout.end(), 0.0);
    std::fill(eout.begin(), eout.end(), 0.0);
    return kernel_failure;
  };
  if (!sizes_fit(x, y, e, imin, xout, yout, eout))
    return fail();

  if (static_cast<std::int64_t>(x.size()) == imax && imin == 1 && scale == 1 &&
      expo == 1 && sign_in == sign_out && offset_in == offset_out &&
      qtype_in == qtype_out) {
    std::copy_n(x.begin(), xout.size(), xout.begin());
    std::copy_n(y.begin(), yout.size(), yout.begin());
    std::copy_n(e.begin(), eout.size(), eout.begin());
    return 0;
  }

  const std::size_t first = static_cast<std::size_t>(imin) - 1;
  const std::size_t n = xout.size();
  const std::span<const double> kept = x.subspan(first, n);
  // The neutron on the fixed-energy leg, and the two parts of Q^2 = (kc - k)^2 +
  // ks^2 for a leg wavevector k.
  const double kfix = std::sqrt(efix / units::energy_per_wavevector_squared);
  const double sine = std::sin(twotheta);
  const double kc = kfix * std::abs(std::cos(twotheta));
  const double ks = kfix * std::abs(sine);
  const double ks_squared = (sine * sine) * (kfix * kfix);

  std::int32_t status = 0;
  if (qtype_in == 0) {
    status = units_xconvert(x, imin, imax, scale, expo, sign_in, offset_in, sign_out,
                            offset_out, xout);
    if (status == 0 && qtype_out != 0) {
      // xout holds the leg wavevector.
      if (is_squared(qtype_out))
        for (double& k : xout) {
          const double d = kc - k;
          k = d * d + ks_squared;
        }
      else
        for (double& k : xout) {
          const double d = kc - k;
          k = std::sqrt(d * d + ks_squared);
        }
    }
  } else if (qtype_out != 0) {
    const double m = units::nearest_whole(2 * expo);
    if (m == 1)
      std::transform(kept.begin(), kept.end(), xout.begin(),
                     [](double v) { return std::sqrt(v); });
    else if (m == 2)
      std::copy(kept.begin(), kept.end(), xout.begin());
    else
      std::transform(kept.begin(), kept.end(), xout.begin(),
                     [](double v) { return v * v; });
  } else {
    // The leg wavevector of each Q on the code's branch. On the smallest Q the
    // root's argument can come out a few units in the last place below zero
    // (kfix is squared differently in the sizing step); it is 0 there.
    std::vector<double> w(n);
    const double root_sign = units::lower_root(emode, qtype_in) ? -1.0 : 1.0;
    const auto root = [](double a) { return std::sqrt(a < 0 ? 0.0 : a); };
    if (is_squared(qtype_in))
      std::transform(kept.begin(), kept.end(), w.begin(),
                     [&](double v) { return kc + root_sign * root(v - ks_squared); });
    else
      std::transform(kept.begin(), kept.end(), w.begin(), [&](double v) {
        return kc + root_sign * root((v - ks) * (v + ks));
      });
    status = units_xconvert(w, 1, static_cast<std::int32_t>(n), scale, expo, sign_in,
                            offset_in, sign_out, offset_out, xout);
  }
  if (status != 0)
    return fail();

  // Ascending in the new abscissa, each bin's signal and error following it.
  const bool reversed = n > 0 && xout[n - 1] < xout[0];
  scale_by_widths(x, first, xout, y, e, yout, eout, reversed);
  if (reversed)
    std::reverse(xout.begin(), xout.end());
  return 0;
}

} // namespace tofspec
