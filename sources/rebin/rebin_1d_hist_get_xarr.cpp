#include "rebin/rebin_1d_hist_get_xarr.h"

#include "base/kernel_status.h"
#include "base/lower_index.h"
#include "base/portability.h"
#include "base/remark.h"
#include "base/upper_index.h"
#include "base/vector_width.h"
#include "rebin/rebin_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tofspec {

namespace {

// Subtracted from a bin count before truncation, so that a range a whole number of
// bins long, up to rounding, gets no sliver bin at its end.
constexpr double count_tolerance = 1.0e-10;

namespace text = texts::rebin_1d_hist_get_xarr;

// Spacings are tested a block at a time, without a branch inside a block, so
// that the test vectorises; a spacing <= 0 or NaN (a NaN boundary, or two
// equal infinities) ends it at the end of its block.
[[gnu::always_inline]] inline bool strictly_increasing_body(std::span<const double> x) {
  constexpr std::size_t block = 512;
  for (std::size_t from = 1; from < x.size(); from += block) {
    const std::size_t to = std::min(from + block, x.size());
    // A whole number, not a bool, so that the loop vectorises.
    std::uint64_t falls = 0;
    for (std::size_t i = from; i < to; ++i)
      falls |= static_cast<std::uint64_t>(!(x[i] - x[i - 1] > 0));
    if (falls != 0)
      return false;
  }
  return true;
}

bool strictly_increasing(std::span<const double> x) {
  return dispatch([&] { return strictly_increasing_body(x); });
}

// The k boundaries of a linear range, each d * q + lo for q = 0 to k - 1 (not by
// repeated addition, which would carry rounding from one to the next). k fits a
// 32-bit length, and q is counted in 32 bits because only that conversion to
// double vectorises on every width.
void write_linear(double* out, std::int32_t k, double lo, double d) {
  dispatch([&] {
    for (std::int32_t q = 0; q < k; ++q)
      out[q] = d * static_cast<double>(q) + lo;
  });
}

// The kept boundaries. A short copy is the widths' own loop: the C library's
// memmove costs more than the copy there, on Windows (Wine's msvcrt) 3.5 times
// glibc's time for 8 KB. A long one is the library's, which glibc does faster
// than any loop of ours from 1 MB on (1.2 times its time at 800 KB).
void copy_kept(const double* from, std::size_t count, double* to) {
  constexpr std::size_t short_copy = 4096;
  if (count > short_copy) {
    std::copy_n(from, count, to);
    return;
  }
  dispatch([&] {
    for (std::size_t i = 0; i < count; ++i)
      to[i] = from[i];
  });
}

} // namespace

void rebin_1d_hist_get_xarr(std::int32_t& IERR, std::span<const double> xbounds,
                            std::optional<std::span<const double>> x, std::int32_t* nout,
                            std::optional<std::span<double>> xout) {
  const auto fail = [&](std::string_view message) {
    remark_in_buffer(message);
    if (nout != nullptr)
      *nout = 0;
    IERR = kernel_failure;
  };
  const std::size_t n = xbounds.size();
  if (n < 2 || (n % 2 == 0 && n > 2)) {
    fail(text::xbounds_size);
    return;
  }
  // Counts stay within a 32-bit length (what nout and the host's row counts hold),
  // and within xout's capacity when it is given. Positions f are from 1.
  constexpr std::size_t int32_limit = std::numeric_limits<std::int32_t>::max();
  const auto capacity =
      static_cast<std::int64_t>(xout ? std::min(xout->size(), int32_limit) : int32_limit);
  std::int64_t f = 1;
  bool x_checked = false;
  double hi = 0;
  for (std::size_t r = 1; r <= n / 2; ++r) {
    double lo, d;
    if (n == 2) {
      lo = xbounds[0];
      d = 0;
      hi = xbounds[1];
    } else {
      lo = xbounds[2 * r - 2];
      d = xbounds[2 * r - 1];
      hi = xbounds[2 * r];
    }
    // A NaN boundary is in no order: refused here, it could not be counted below.
    if (!(hi > lo)) {
      fail(text::bounds_order);
      return;
    }
    // A NaN width is no width: it keeps the boundaries of x, as 0 does.
    const bool kept = !(d > 0 || d < 0);
    // A width of either infinity is wider than any finite range: one bin, as for
    // any width beyond the range (0 times it would make even the lower boundary
    // NaN). An infinite range is refused below, whatever the width.
    const bool one_bin = std::isinf(d) && std::isfinite(hi - lo);
    std::int64_t k = 1;
    double L = 0;
    std::size_t first_kept = 0; // from 0
    if (!kept && d < 0 && lo <= 0) {
      fail(text::log_from_zero);
      return;
    }
    if (!kept && !one_bin) {
      double quotient;
      if (d > 0) {
        quotient = (hi - lo) / d - count_tolerance;
      } else {
        L = std::log(1.0 - d);
        quotient = std::log(hi / lo) / L - count_tolerance;
      }
      // An infinite or enormous count (an infinite range, a width that vanishes
      // against its range) is more boundaries than the output can hold, and would
      // not survive truncation to an integer. Smaller counts meet the capacity below.
      if (!(quotient < static_cast<double>(capacity))) {
        fail(text::output_too_small);
        return;
      }
      const auto k0 = static_cast<std::int64_t>(quotient);
      const double k0d = static_cast<double>(k0);
      const double last = d > 0 ? lo + k0d * d : lo * std::exp(k0d * L);
      k = last < hi ? k0 + 1 : k0;
    } else if (kept) {
      if (!x) {
        fail(text::no_x);
        return;
      }
      if (!x_checked) {
        x_checked = true;
        if (x->size() >= 2 && !strictly_increasing(*x)) {
          fail(text::x_order);
          return;
        }
      }
      const auto nx = static_cast<std::int64_t>(x->size());
      std::int64_t i = LOWER_INDEX_DP(*x, lo), w = UPPER_INDEX_DP(*x, hi);
      if (w >= 1 && i <= nx) {
        if ((*x)[static_cast<std::size_t>(i - 1)] == lo)
          ++i;
        if ((*x)[static_cast<std::size_t>(w - 1)] == hi)
          --w;
        // With lo < hi the searches give w >= i - 1, so k >= 1; the bound keeps the
        // positions below safe whatever the searches make of a NaN inside x.
        k = std::max<std::int64_t>(w - i + 2, 1);
        first_kept = static_cast<std::size_t>(i - 1);
      }
    }
    // One position stays free for the upper boundary of the last range.
    if (f + k > capacity) {
      fail(text::output_too_small);
      return;
    }
    if (xout) {
      double* const out = xout->data() + (f - 1);
      if (kept) {
        out[0] = lo;
        copy_kept(x->data() + first_kept, static_cast<std::size_t>(k - 1), out + 1);
      } else if (one_bin) {
        out[0] = lo;
      } else if (d > 0) {
        write_linear(out, static_cast<std::int32_t>(k), lo, d);
      } else {
        TOFSPEC_SCALAR_LOOP
        for (std::int64_t q = 0; q < k; ++q)
          out[q] = lo * std::exp(static_cast<double>(q) * L);
      }
    }
    f += k;
  }
  if (nout != nullptr)
    *nout = static_cast<std::int32_t>(f);
  if (xout) {
    (*xout)[static_cast<std::size_t>(f - 1)] = hi;
    std::fill(xout->begin() + f, xout->end(), 0.0);
  }
  IERR = 0;
}

} // namespace tofspec
