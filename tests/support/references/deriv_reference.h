#pragma once
// The derivatives as plainly written, the reference that deriv_1_1d and
// deriv_2_1d must match bit for bit (every NaN counting as one value).

#include <cmath>
#include <cstddef>
#include <vector>

namespace tofspec::reference {

// The spacings of x as a work array, and the end points of yd and ed set to 0.
// An error is a size, on descending x too: the span's size, a NaN left as it is.
inline double size_of(double span) {
  return span < 0 ? -span : span;
}

inline std::vector<double> spacings_and_zero_ends(const std::vector<double>& x,
                                                  std::vector<double>& yd,
                                                  std::vector<double>& ed) {
  const std::size_t n = x.size();
  std::vector<double> dx(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i)
    dx[i] = x[i + 1] - x[i];
  yd[0] = 0;
  ed[0] = 0;
  yd[n - 1] = 0;
  ed[n - 1] = 0;
  return dx;
}

// The derivatives as plainly written: a work array of spacings, the end points,
// then one pass for the values and a second for the errors.
inline void first_by_two_passes(const std::vector<double>& x,
                                const std::vector<double>& y,
                                const std::vector<double>& e, std::vector<double>& yd,
                                std::vector<double>& ed) {
  const std::size_t n = x.size();
  const std::vector<double> dx = spacings_and_zero_ends(x, yd, ed);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double r = dx[i - 1] / dx[i];
    yd[i] = ((y[i] - y[i - 1]) / r + (y[i + 1] - y[i]) * r) * (1.0 / (dx[i - 1] + dx[i]));
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double r = dx[i - 1] / dx[i];
    const double left = e[i - 1] / r, middle = (r - 1.0 / r) * e[i], right = r * e[i + 1];
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) *
            size_of(1.0 / (dx[i - 1] + dx[i]));
  }
}

inline void second_by_two_passes(const std::vector<double>& x,
                                 const std::vector<double>& y,
                                 const std::vector<double>& e, std::vector<double>& yd,
                                 std::vector<double>& ed) {
  const std::size_t n = x.size();
  const std::vector<double> dx = spacings_and_zero_ends(x, yd, ed);
  for (std::size_t i = 1; i + 1 < n; ++i)
    yd[i] = ((y[i + 1] - y[i]) / dx[i] - (y[i] - y[i - 1]) / dx[i - 1]) *
            (2.0 / (dx[i - 1] + dx[i]));
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double middle = (1.0 / dx[i - 1] + 1.0 / dx[i]) * e[i];
    const double right = e[i + 1] / dx[i], left = e[i - 1] / dx[i - 1];
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) *
            size_of(2.0 / (dx[i - 1] + dx[i]));
  }
}

} // namespace tofspec::reference
