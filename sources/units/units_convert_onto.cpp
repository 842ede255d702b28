#include "units/units_convert_onto.h"

#include "base/kernel_status.h"
#include "base/remark.h"
#include "base/vector_width.h"
#include "units/units_convert_steps.h"
#include "units/units_texts.h"

#include <algorithm>

namespace tofspec {

using units::convert::Abscissa;
using units::convert::abscissa_of;
using units::convert::block;
using units::convert::Block;
using units::convert::order_of_ends;
using units::convert::place_bins;
using units::convert::sizes_fit;
using units::convert::unchanged;

std::int32_t units_convert_onto(std::span<const double> x, std::span<const double> y,
                                std::span<const double> e, std::int32_t emode,
                                double twotheta, double efix, std::int32_t imin,
                                std::int32_t imax, double scale, double expo,
                                std::int32_t sign_in, double offset_in,
                                std::int32_t qtype_in, std::int32_t sign_out,
                                double offset_out, std::int32_t qtype_out,
                                std::span<const double> xout, std::span<double> yout,
                                std::span<double> eout) {
  const auto fail = [&] {
    remark(texts::units_convert::conversion_failed);
    std::fill(yout.begin(), yout.end(), 0.0);
    std::fill(eout.begin(), eout.end(), 0.0);
    return kernel_failure;
  };
  const std::size_t n = xout.size();
  if (!sizes_fit(x, y, e, imin, n, yout.size(), eout.size()))
    return fail();

  if (unchanged(x, imin, imax, scale, expo, sign_in, offset_in, qtype_in, sign_out,
                offset_out, qtype_out)) {
    std::copy_n(y.begin(), yout.size(), yout.begin());
    std::copy_n(e.begin(), eout.size(), eout.begin());
    return 0;
  }

  // The order comes from the ends as units_convert found it; the boundaries of
  // each block are then xout's, read in the order units_convert made them.
  const std::size_t first = static_cast<std::size_t>(imin) - 1;
  const Abscissa abscissa =
      abscissa_of(x, emode, twotheta, efix, imin, imax, scale, expo, sign_in, offset_in,
                  qtype_in, sign_out, offset_out, qtype_out);
  Block b;
  bool reversed = false;
  if (order_of_ends(abscissa, n, b, reversed) != 0)
    return fail();

  for (std::size_t a = 0; a < n; a += block) {
    const std::size_t count = std::min(block, n - a);
    const std::size_t values = count + (a + count < n ? 1 : 0);
    const double* made = xout.data() + a;
    if (reversed) {
      const double* last = xout.data() + (n - 1 - a);
      for (std::size_t i = 0; i < values; ++i)
        b[i] = *(last - i);
      made = b.data();
    }
    dispatch([&] {
      place_bins(made, count, a, x.data() + first + a, y, e, first, reversed, yout, eout);
    });
  }
  return 0;
}

} // namespace tofspec
