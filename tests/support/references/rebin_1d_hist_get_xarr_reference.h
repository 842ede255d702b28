#pragma once
// The boundary list of a descriptor built as it reads, range by range and one
// boundary at a time, the reference that rebin_1d_hist_get_xarr must match bit for
// bit: the same ranges refused, the same count, the same boundaries.

#include "base/lower_index.h"
#include "base/upper_index.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tofspec::reference {

struct BoundaryList {
  bool failed = false;
  std::vector<double> xout; // the boundaries, when not failed
};

// capacity: the most boundaries the list may hold.
inline BoundaryList boundaries_as_read(const std::vector<double>& xbounds,
                                       const std::optional<std::vector<double>>& x,
                                       std::size_t capacity) {
  BoundaryList r;
  const auto fail = [&] {
    r.failed = true;
    r.xout.clear();
    return r;
  };
  const std::size_t n = xbounds.size();
  if (n < 2 || (n % 2 == 0 && n > 2))
    return fail();
  bool x_checked = false;
  double hi = 0;
  for (std::size_t range = 1; range <= n / 2; ++range) {
    double lo = xbounds[0], d = 0;
    hi = xbounds[1];
    if (n > 2) {
      lo = xbounds[2 * range - 2];
      d = xbounds[2 * range - 1];
      hi = xbounds[2 * range];
    }
    if (!(hi > lo))
      return fail();
    std::vector<double> part;
    if (d < 0 && lo <= 0)
      return fail();
    if (std::isinf(d) && std::isfinite(hi - lo)) {
      // Wider than any finite range: one bin.
      part.push_back(lo);
    } else if (d > 0 || d < 0) {
      const double L = d < 0 ? std::log(1.0 - d) : 0;
      const double quotient =
          d > 0 ? (hi - lo) / d - 1.0e-10 : std::log(hi / lo) / L - 1.0e-10;
      // More than the list may hold, and too many to count one by one.
      if (!(quotient < static_cast<double>(capacity)))
        return fail();
      const double k0 = std::trunc(quotient);
      const double last = d > 0 ? lo + k0 * d : lo * std::exp(k0 * L);
      const double k = last < hi ? k0 + 1 : k0;
      for (double q = 0; q < k; ++q)
        part.push_back(d > 0 ? d * q + lo : lo * std::exp(q * L));
    } else {
      if (!x)
        return fail();
      const std::vector<double>& v = *x;
      if (!x_checked) {
        x_checked = true;
        for (std::size_t i = 1; i < v.size(); ++i)
          if (!(v[i] - v[i - 1] > 0))
            return fail();
      }
      part.push_back(lo);
      std::int64_t i = LOWER_INDEX_DP(v, lo), w = UPPER_INDEX_DP(v, hi);
      const auto nx = static_cast<std::int64_t>(v.size());
      if (w >= 1 && i <= nx) {
        if (v[static_cast<std::size_t>(i - 1)] == lo)
          ++i;
        if (v[static_cast<std::size_t>(w - 1)] == hi)
          --w;
        for (std::int64_t p = i; p <= w; ++p)
          part.push_back(v[static_cast<std::size_t>(p - 1)]);
      }
    }
    // One place stays free for the upper boundary of the last range.
    if (r.xout.size() + part.size() + 1 > capacity)
      return fail();
    r.xout.insert(r.xout.end(), part.begin(), part.end());
  }
  r.xout.push_back(hi);
  return r;
}

} // namespace tofspec::reference
