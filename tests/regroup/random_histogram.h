#pragma once
// Random histograms for the regrouping tests: ascending boundaries with some
// equal neighbours (bins of zero width), and data with a NaN signal, a -Inf
// error or an Inf signal in about one bin in 13.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace tofspec::testing {

struct Random {
  explicit Random(std::uint64_t seed) : engine(seed) {}
  std::mt19937_64 engine;
  double uniform(double a, double b) {
    return std::uniform_real_distribution<>(a, b)(engine);
  }
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine);
  }
};

// nin bins: x their nin + 1 boundaries, y and e their values.
inline void random_histogram(Random& rng, std::size_t nin, std::vector<double>& x,
                             std::vector<double>& y, std::vector<double>& e) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  x.assign(nin + 1, 0);
  y.assign(nin, 0);
  e.assign(nin, 0);
  x[0] = rng.uniform(0.1, 2);
  for (std::size_t i = 1; i <= nin; ++i)
    x[i] = x[i - 1] + (rng.below(6) == 0 ? 0 : rng.uniform(0.05, 1.5));
  for (std::size_t i = 0; i < nin; ++i) {
    y[i] = rng.uniform(-5, 20);
    e[i] = rng.uniform(0, 3);
    const std::size_t odd = rng.below(40);
    if (odd == 0)
      y[i] = nan;
    else if (odd == 1)
      e[i] = -inf;
    else if (odd == 2)
      y[i] = inf;
  }
}

} // namespace tofspec::testing
