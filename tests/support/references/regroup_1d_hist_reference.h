#pragma once
// Regrouping written bin by bin, the reference that regroup_1d_hist must match bit
// for bit (every NaN counting as one value) on the boundaries from XMIN to XMAX.

#include <cmath>
#include <cstddef>
#include <vector>

namespace tofspec::reference {

// Bin by bin, the sums in increasing order over the merged bins, then the divisions.
struct Expected {
  std::vector<double> XOUT, YOUT, EOUT;
};
inline Expected bin_by_bin(double DX, const std::vector<double>& x,
                           const std::vector<double>& y, const std::vector<double>& e) {
  Expected r;
  std::size_t start = 0;
  for (std::size_t j = 1; j < x.size(); ++j) {
    const double target = DX >= 0 ? x[start] + DX : (1 - DX) * x[start];
    if (!(x[j] >= target))
      continue;
    double sum_y = 0, sum_e2 = 0;
    for (std::size_t k = start; k < j; ++k) {
      // A bin of zero width adds nothing, not even a NaN or an infinity.
      const double w = x[k + 1] - x[k];
      if (w == 0)
        continue;
      sum_y += w * y[k];
      sum_e2 += (w * e[k]) * (w * e[k]);
    }
    const double W = x[j] - x[start];
    r.XOUT.push_back(x[start]);
    r.YOUT.push_back(sum_y / W);
    r.EOUT.push_back(std::sqrt(sum_e2) / W);
    start = j;
  }
  r.XOUT.push_back(x[start]);
  return r;
}

} // namespace tofspec::reference
