#pragma once
// The pieces of the conversion step that units_convert and units_convert_onto
// share: the checks of the positions, the new abscissa of any run of output
// positions, and the scaling of the bins, each written once so that both give
// the same bits.

#include "base/vector_width.h"
#include "units/units_arithmetic.h"
#include "units/units_tables.h"
#include "units/units_xconvert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace tofspec::units::convert {

inline bool is_squared(std::int32_t qtype) {
  return qtype == 2 || qtype == -2;
}

// Whether every position the conversion reads and writes lies in its array,
// for n new boundaries and ny, ne new bins of signal and errors.
inline bool sizes_fit(std::span<const double> x, std::span<const double> y,
                      std::span<const double> e, std::int32_t imin, std::size_t n,
                      std::size_t ny, std::size_t ne) {
  if (imin < 1)
    return false;
  const std::size_t first = static_cast<std::size_t>(imin) - 1;
  const auto bins_fit = [&](std::size_t out, std::span<const double> in) {
    return out == 0 || (out < n && first + out <= in.size());
  };
  return first + n <= x.size() && bins_fit(ny, y) && bins_fit(ne, e);
}

// Q, or Q^2, of each leg wavevector k in place: Q^2 = (kc - k)^2 + ks^2.
[[gnu::always_inline]] inline void q_of_wavevectors(std::span<double> k, double kc,
                                                    double ks_squared, bool squared) {
  if (squared)
    for (double& v : k) {
      const double d = kc - v;
      v = d * d + ks_squared;
    }
  else
    for (double& v : k) {
      const double d = kc - v;
      v = std::sqrt(d * d + ks_squared);
    }
}

// One momentum transfer as another of the same branch: m = 2 expo rounded is 1
// (square root), 2 (the same) or otherwise 4 (square).
[[gnu::always_inline]] inline void q_to_q(std::span<const double> q,
                                          std::span<double> out, double m) {
  const std::size_t n = out.size();
  if (m == 1)
    for (std::size_t i = 0; i < n; ++i)
      out[i] = std::sqrt(q[i]);
  else if (m == 2)
    for (std::size_t i = 0; i < n; ++i)
      out[i] = q[i];
  else
    for (std::size_t i = 0; i < n; ++i)
      out[i] = q[i] * q[i];
}

// The leg wavevector of each Q (or Q^2) on the code's branch. On the smallest Q
// the root's argument can come out a few units in the last place below zero
// (kfix is squared differently in the sizing step); it is 0 there.
[[gnu::always_inline]] inline void wavevectors_of_q(std::span<const double> q,
                                                    std::span<double> k, double kc,
                                                    double ks, double ks_squared,
                                                    double root_sign, bool squared) {
  const std::size_t n = k.size();
  if (squared)
    for (std::size_t i = 0; i < n; ++i) {
      const double a = q[i] - ks_squared;
      k[i] = kc + root_sign * std::sqrt(a < 0 ? 0.0 : a);
    }
  else
    for (std::size_t i = 0; i < n; ++i) {
      const double a = (q[i] - ks) * (q[i] + ks);
      k[i] = kc + root_sign * std::sqrt(a < 0 ? 0.0 : a);
    }
}

// Beyond 90 degrees the leg wavevector kc + sqrt(Q^2 - ks^2) is 0 at Q = kfix,
// where rounding can leave it a few units in the last place below zero; it is 0
// there, so that no time or wavelength comes out negative.
[[gnu::always_inline]] inline void no_negative_wavevectors(std::span<double> k) {
  for (double& v : k)
    v = v < 0 ? 0.0 : v;
}

// Boundaries converted per block, small enough to stay in the first-level cache,
// so that the kept input is read once and each output written once.
constexpr std::size_t block = 512;
using Block = std::array<double, block + 1>;

// The new abscissa of any run of output positions, by the two qtypes.
struct Abscissa {
  std::span<const double> x;
  std::int32_t imin, imax;
  double scale, expo;
  std::int32_t sign_in;
  double offset_in;
  std::int32_t sign_out;
  double offset_out;
  std::int32_t qtype_in, qtype_out;
  double kc, ks, ks_squared;
  std::int32_t emode;

  // Writes the values of output positions a + 1 to a + out.size() (from 1) into
  // out; the status is that of units_xconvert, 0 where it is not called.
  std::int32_t operator()(std::size_t a, std::span<double> out) const {
    const std::size_t first = static_cast<std::size_t>(imin) - 1 + a;
    if (qtype_in == 0) {
      const std::int32_t status =
          units_xconvert(x, static_cast<std::int32_t>(first + 1), imax, scale, expo,
                         sign_in, offset_in, sign_out, offset_out, out);
      // out holds the leg wavevector when the output is a momentum transfer.
      if (status == 0 && qtype_out != 0)
        dispatch([&] { q_of_wavevectors(out, kc, ks_squared, is_squared(qtype_out)); });
      return status;
    }
    const std::span<const double> q = x.subspan(first, out.size());
    if (qtype_out != 0) {
      const double m = units::nearest_whole(2 * expo);
      dispatch([&] { q_to_q(q, out, m); });
      return 0;
    }
    Block w;
    const std::span<double> k(w.data(), out.size());
    const bool single_branch = units::single_branch(kc);
    const double root_sign =
        !single_branch && units::lower_root(emode, qtype_in) ? -1.0 : 1.0;
    dispatch([&] {
      wavevectors_of_q(q, k, kc, ks, ks_squared, root_sign, is_squared(qtype_in));
      if (single_branch)
        no_negative_wavevectors(k);
    });
    return units_xconvert(k, 1, static_cast<std::int32_t>(k.size()), scale, expo, sign_in,
                          offset_in, sign_out, offset_out, out);
  }
};

// Writes the block's bins that lie within yout and eout, output positions from
// a (from 0), for its new boundaries b(0) .. b(count - 1): each scaled by
// |old width / new width|, from the kept boundaries xk and the signal y and
// errors e, all three starting at the block's first input bin. b holds one
// boundary more than count where a bin needs it. When reversed, output position
// p goes to place size - 1 - p of its array.
[[gnu::always_inline]] inline void
place_bins(const double* b, std::size_t count, std::size_t a, const double* xk,
           std::span<const double> y, std::span<const double> e, std::size_t first,
           bool reversed, std::span<double> yout, std::span<double> eout) {
  const std::size_t ny = yout.size(), ne = eout.size();
  const std::size_t y_end = ny > a ? std::min(count, ny - a) : 0;
  const std::size_t e_end = ne > a ? std::min(count, ne - a) : 0;
  const std::size_t both = std::min(y_end, e_end);
  // Pointers only where the arrays have the block's bins.
  const double* yi = y_end > 0 ? y.data() + first + a : nullptr;
  const double* ei = e_end > 0 ? e.data() + first + a : nullptr;
  const auto ratio = [&](std::size_t i) {
    return std::abs((xk[i + 1] - xk[i]) / (b[i + 1] - b[i]));
  };
  // Every load of a bin comes before its stores, and xout is written after the
  // kept boundaries are read (place_boundaries follows): the arrays often share
  // their place within a page, where a store ahead of a load at the same offset
  // would stall it. The loops over both arrays read four arrays and write two,
  // more overlap checks than clang makes unasked.
  if (!reversed) {
    double* yo = y_end > 0 ? yout.data() + a : nullptr;
    double* eo = e_end > 0 ? eout.data() + a : nullptr;
    TOFSPEC_VECTORIZE_LOOP
    for (std::size_t i = 0; i < both; ++i) {
      const double r = ratio(i);
      const double vy = yi[i], ve = ei[i];
      yo[i] = r * vy;
      eo[i] = r * ve;
    }
    for (std::size_t i = both; i < y_end; ++i)
      yo[i] = ratio(i) * yi[i];
    for (std::size_t i = both; i < e_end; ++i)
      eo[i] = ratio(i) * ei[i];
  } else {
    // Written downwards from the block's first place in each array.
    double* yo = y_end > 0 ? yout.data() + (ny - 1 - a) : nullptr;
    double* eo = e_end > 0 ? eout.data() + (ne - 1 - a) : nullptr;
    TOFSPEC_VECTORIZE_LOOP
    for (std::size_t i = 0; i < both; ++i) {
      const double r = ratio(i);
      const double vy = yi[i], ve = ei[i];
      *(yo - i) = r * vy;
      *(eo - i) = r * ve;
    }
    for (std::size_t i = both; i < y_end; ++i)
      *(yo - i) = ratio(i) * yi[i];
    for (std::size_t i = both; i < e_end; ++i)
      *(eo - i) = ratio(i) * ei[i];
  }
}

// Writes the block's new boundaries b(0) .. b(count - 1), output positions from
// a (from 0), to xout; when reversed, position p goes to place size - 1 - p.
[[gnu::always_inline]] inline void place_boundaries(const double* b, std::size_t count,
                                                    std::size_t a, bool reversed,
                                                    std::span<double> xout) {
  if (!reversed) {
    double* xo = xout.data() + a;
    for (std::size_t i = 0; i < count; ++i)
      xo[i] = b[i];
  } else {
    double* xo = xout.data() + (xout.size() - 1 - a);
    for (std::size_t i = 0; i < count; ++i)
      *(xo - i) = b[i];
  }
}

// The abscissa of a conversion, with its leg wavevector's parts where a
// momentum transfer meets an ordinary unit.
inline Abscissa abscissa_of(std::span<const double> x, std::int32_t emode,
                            double twotheta, double efix, std::int32_t imin,
                            std::int32_t imax, double scale, double expo,
                            std::int32_t sign_in, double offset_in, std::int32_t qtype_in,
                            std::int32_t sign_out, double offset_out,
                            std::int32_t qtype_out) {
  // The neutron on the fixed-energy leg, and the two parts of Q^2 = (kc - k)^2 +
  // ks^2 for a leg wavevector k, with the signed cosine in kc.
  double kc = 0, ks = 0, ks_squared = 0;
  if ((qtype_in == 0) != (qtype_out == 0)) {
    const double kfix = std::sqrt(efix / energy_per_wavevector_squared);
    const double sine = std::sin(twotheta);
    kc = kfix * std::cos(twotheta);
    ks = kfix * std::abs(sine);
    ks_squared = (sine * sine) * (kfix * kfix);
  }
  return {x,          imin,     imax,      scale, expo, sign_in,    offset_in, sign_out,
          offset_out, qtype_in, qtype_out, kc,    ks,   ks_squared, emode};
}

// Whether the new abscissa of n positions descends, from its two ends (b(0)
// is left holding the last one); the status of the abscissa.
inline std::int32_t order_of_ends(const Abscissa& abscissa, std::size_t n, Block& b,
                                  bool& reversed) {
  std::int32_t status =
      abscissa(0, std::span<double>(b.data(), std::min<std::size_t>(n, 1)));
  reversed = false;
  if (status == 0 && n > 1) {
    const double lowest_position = b[0];
    status = abscissa(n - 1, std::span<double>(b.data(), 1));
    reversed = b[0] < lowest_position;
  }
  return status;
}

// Whether the conversion keeps every position and changes nothing: the
// spectrum is copied.
inline bool unchanged(std::span<const double> x, std::int32_t imin, std::int32_t imax,
                      double scale, double expo, std::int32_t sign_in, double offset_in,
                      std::int32_t qtype_in, std::int32_t sign_out, double offset_out,
                      std::int32_t qtype_out) {
  return static_cast<std::int64_t>(x.size()) == imax && imin == 1 && scale == 1 &&
         expo == 1 && sign_in == sign_out && offset_in == offset_out &&
         qtype_in == qtype_out;
}

} // namespace tofspec::units::convert
