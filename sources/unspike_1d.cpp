#include "unspike_1d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tofspec {

namespace {

// IERR carries the count of removed points, so positions fit in 32 bits.
using Position = std::uint32_t;
constexpr std::size_t most_points = std::numeric_limits<std::int32_t>::max();

bool is_candidate(double y1, double y2, double y3) {
  return (y2 > y1 && y2 > y3) || (y2 < y1 && y2 < y3);
}

// Both steps at least S error bars of the pair they join.
bool is_significant(double S, double y1, double y2, double y3, double e1, double e2,
                    double e3) {
  return std::abs(y2 - y1) >= S * std::sqrt(e1 * e1 + e2 * e2) &&
         std::abs(y2 - y3) >= S * std::sqrt(e2 * e2 + e3 * e3);
}

// Three values of one sign (a zero has none), the middle one F times larger or
// smaller in magnitude than its neighbours.
bool is_out_of_ratio(double F, double y1, double y2, double y3) {
  const bool one_sign = (y1 > 0 && y2 > 0 && y3 > 0) || (y1 < 0 && y2 < 0 && y3 < 0);
  if (!one_sign)
    return false;
  const double a1 = std::abs(y1), a2 = std::abs(y2), a3 = std::abs(y3);
  return a2 > F * std::max(a1, a3) || a2 < std::min(a1, a3) / F;
}

} // namespace

void unspike_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yout, std::span<double> eout,
                std::optional<double> ymin, std::optional<double> ymax,
                std::optional<double> fac, std::optional<double> sfac) {
  // Never read or write past the shortest array.
  const std::size_t n =
      std::min({x.size(), y.size(), e.size(), yout.size(), eout.size(), most_points});

  // The retained list, in increasing order. NaN lies outside no limit.
  std::vector<Position> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool below = ymin && y[i] < *ymin;
    const bool above = ymax && y[i] > *ymax;
    if (!below && !above)
      kept.push_back(static_cast<Position>(i));
  }

  if (kept.empty()) {
    std::fill_n(yout.begin(), n, 0.0);
    std::fill_n(eout.begin(), n, 0.0);
    IERR = static_cast<std::int32_t>(n);
    return;
  }

  // One spike pass. The list is compacted as the pass goes: the write index never
  // passes the triple being read, and the left neighbour is carried along, so a point
  // removed in this pass still serves as the left neighbour of the next candidate.
  if (kept.size() > 2 && (fac || sfac)) {
    // A NaN factor fails the comparison and leaves F at 1.
    const double F = fac && std::abs(*fac) > 1.0 ? std::abs(*fac) : 1.0;
    const double S = sfac ? std::abs(*sfac) : 0.0;
    std::size_t written = 1;
    Position u = kept[0], v = kept[1];
    for (std::size_t j = 2; j < kept.size(); ++j) {
      const Position w = kept[j];
      bool removed = is_candidate(y[u], y[v], y[w]);
      if (removed && sfac)
        removed = is_significant(S, y[u], y[v], y[w], e[u], e[v], e[w]);
      if (removed && fac)
        removed = is_out_of_ratio(F, y[u], y[v], y[w]);
      if (!removed)
        kept[written++] = v;
      u = v;
      v = w;
    }
    kept[written++] = v;
    kept.resize(written);
  }

  const std::size_t first = kept.front(), last = kept.back();
  for (std::size_t i = 0; i < first; ++i) {
    yout[i] = y[first];
    eout[i] = e[first];
  }
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
    const std::size_t a = kept[k], b = kept[k + 1];
    yout[a] = y[a];
    eout[a] = e[a];
    const double d = x[b] - x[a];
    for (std::size_t i = a + 1; i < b; ++i) {
      const double to_b = x[b] - x[i], from_a = x[i] - x[a];
      const double ea = e[a] * to_b, eb = e[b] * from_a;
      yout[i] = (y[a] * to_b + y[b] * from_a) / d;
      eout[i] = std::sqrt(ea * ea + eb * eb) / d;
    }
  }
  yout[last] = y[last];
  eout[last] = e[last];
  for (std::size_t i = last + 1; i < n; ++i) {
    yout[i] = y[last];
    eout[i] = e[last];
  }
  IERR = static_cast<std::int32_t>(n - kept.size());
}

} // namespace tofspec
