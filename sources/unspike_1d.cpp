#include "unspike_1d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tofspec {

namespace {

// IERR carries the count of removed points.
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

// Writes yout and eout as the points that stay become known, in increasing order:
// the gap before each one filled, then the point itself; the rest at the finish.
class Filler {
public:
  Filler(std::span<const double> x, std::span<const double> y, std::span<const double> e,
         std::span<double> yout, std::span<double> eout)
      : x_(x), y_(y), e_(e), yout_(yout), eout_(eout) {}

  // b stays; every point after the previous one that stays and before b is removed.
  void retain(std::size_t b) {
    if (retained_ == 0) {
      fill(0, b, b);
    } else {
      const std::size_t a = last_;
      const double d = x_[b] - x_[a];
      for (std::size_t i = a + 1; i < b; ++i) {
        const double to_b = x_[b] - x_[i], from_a = x_[i] - x_[a];
        const double ea = e_[a] * to_b, eb = e_[b] * from_a;
        yout_[i] = (y_[a] * to_b + y_[b] * from_a) / d;
        eout_[i] = std::sqrt(ea * ea + eb * eb) / d;
      }
    }
    yout_[b] = y_[b];
    eout_[b] = e_[b];
    last_ = b;
    ++retained_;
  }

  // The trailing gap after the last point that stays, or zeros when none does.
  std::size_t finish(std::size_t n) {
    if (retained_ == 0) {
      std::fill_n(yout_.begin(), n, 0.0);
      std::fill_n(eout_.begin(), n, 0.0);
    } else {
      fill(last_ + 1, n, last_);
    }
    return retained_;
  }

private:
  void fill(std::size_t from, std::size_t to, std::size_t k) {
    std::fill(yout_.begin() + from, yout_.begin() + to, y_[k]);
    std::fill(eout_.begin() + from, eout_.begin() + to, e_[k]);
  }

  std::span<const double> x_, y_, e_;
  std::span<double> yout_, eout_;
  std::size_t last_ = 0, retained_ = 0;
};

} // namespace

void unspike_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yout, std::span<double> eout,
                std::optional<double> ymin, std::optional<double> ymax,
                std::optional<double> fac, std::optional<double> sfac) {
  // Never read or write past the shortest array.
  const std::size_t n =
      std::min({x.size(), y.size(), e.size(), yout.size(), eout.size(), most_points});
  // A NaN factor fails the comparison and leaves F at 1.
  const double F = fac && std::abs(*fac) > 1.0 ? std::abs(*fac) : 1.0;
  const double S = sfac ? std::abs(*sfac) : 0.0;
  const auto is_spike = [&](std::size_t u, std::size_t v, std::size_t w) {
    if (!fac && !sfac)
      return false;
    if (!is_candidate(y[u], y[v], y[w]))
      return false;
    if (sfac && !is_significant(S, y[u], y[v], y[w], e[u], e[v], e[w]))
      return false;
    return !fac || is_out_of_ratio(F, y[u], y[v], y[w]);
  };

  // One pass over the points within the limits (NaN lies outside no limit), each
  // judged once its right neighbour is known. u and v are the two latest of those
  // points, whether or not they stay: a point removed as a spike still serves as
  // the left neighbour of the next. The first and last of them always stay.
  Filler filler(x, y, e, yout, eout);
  std::size_t within = 0, u = 0, v = 0;
  for (std::size_t w = 0; w < n; ++w) {
    if ((ymin && y[w] < *ymin) || (ymax && y[w] > *ymax))
      continue;
    if (within == 0)
      filler.retain(w);
    else if (within >= 2 && !is_spike(u, v, w))
      filler.retain(v);
    u = v;
    v = w;
    ++within;
  }
  if (within >= 2)
    filler.retain(v);
  IERR = static_cast<std::int32_t>(n - filler.finish(n));
}

} // namespace tofspec
