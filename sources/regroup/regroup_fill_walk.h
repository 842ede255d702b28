#pragma once
// The filling walk of regroup_1d_hist, written once for both of its users: the
// kernel itself, whose width rule decides where each new bin closes and which
// writes the new boundaries, and regroup_1d_hist_onto, which closes each bin at
// a boundary found before. Given the boundaries the rule found, the walk closes
// the same bins at the same input boundaries and sums them in the same order,
// so both write the same bits.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tofspec::regroup {

struct Grouping {
  std::int64_t bins = 0;
  std::size_t end = 0; // boundary (from 0) that closes the last new bin
  bool too_short = false;
};

// The sums of a new bin over input bins first..last - 1 (from 0), leaving out
// those of zero width. The walk adds their 0 x y all the same: nothing for
// finite data, since the sums start at +0 and so are never -0, but NaN for a NaN
// or an infinity, which must not reach a bin it does not widen. Testing every
// input bin would slow the walk by a tenth or more, so a new bin whose sums came
// out NaN is summed again here; no other bin can differ.
inline void sums_without_zero_widths(const double* x, const double* y, const double* e,
                                     std::size_t first, std::size_t last, double& sum_y,
                                     double& sum_e2) {
  sum_y = 0;
  sum_e2 = 0;
  for (std::size_t k = first; k < last; ++k) {
    const double w = x[k + 1] - x[k];
    if (w == 0)
      continue;
    sum_y += w * y[k];
    const double we = w * e[k];
    sum_e2 += we * we;
  }
}

// Divides the sums of bins 0..n-1 by their widths: bin b is XOUT(b + 1) - XOUT(b)
// wide, with upper standing for XOUT(n), which may not be written yet. YOUT holds
// the signal sums, EOUT the sums of squared errors.
[[gnu::always_inline]] inline void scale_sums_body(std::size_t n, const double* XOUT,
                                                   double upper, double* YOUT,
                                                   double* EOUT) {
  if (n == 0)
    return;
  for (std::size_t b = 0; b + 1 < n; ++b) {
    const double W = XOUT[b + 1] - XOUT[b];
    YOUT[b] = YOUT[b] / W;
    EOUT[b] = std::sqrt(EOUT[b]) / W;
  }
  const double W = upper - XOUT[n - 1];
  YOUT[n - 1] = YOUT[n - 1] / W;
  EOUT[n - 1] = std::sqrt(EOUT[n - 1]) / W;
}

// New bins by the width rule: linear (lower + DX) or logarithmic ((1 - DX) x
// lower). Their boundaries are written to xout as they close.
template <bool logarithmic> struct RuleGrid {
  double DX;
  double* xout;
  static constexpr bool given = false;
  double target(std::size_t, double lower) const {
    return logarithmic ? (1 - DX) * lower : lower + DX;
  }
  void write(std::size_t bin, double lower) const { xout[bin] = lower; }
  const double* boundaries() const { return xout; }
};

// New bins whose boundaries xout are known: bin b closes at the first input
// boundary after its lower one that reaches xout(b + 1), where the rule that
// made them closed it (every input boundary before it lies below that one).
struct GivenGrid {
  const double* xout;
  std::size_t bins;
  static constexpr bool given = true;
  // The last boundary stands in beyond the last bin, whose closing ends the walk.
  double target(std::size_t bin, double) const { return xout[std::min(bin + 1, bins)]; }
  void write(std::size_t, double) const {}
  const double* boundaries() const { return xout; }
};

// Filling walk over the boundaries first..last (from 0), one decision per
// boundary, as the sums run over every merged bin anyway; a bin still open when
// the walk runs out is dropped with its partial sums. A given grid stops at its
// last bin. Where the new bins are narrow (fewer than two input bins each over
// the last block), the divisions, not the memory, set the pace: there each block
// of new bins keeps its sums and is divided in one loop over the outputs when it
// is full. Where they are wider, each is divided as it closes, in the shadow of
// the loads. The walk is scalar but still runs through dispatch: in the
// three-operand instructions of the wider widths clang keeps each sum in one
// register, where at baseline it packs both sums into one and copies them to
// another register at every step, on the additions' chain. The grid comes by
// value: a copy of its own, which no store to the outputs can change, stays in
// registers.
template <class Grid>
[[gnu::always_inline]] inline Grouping
fill_walk(const Grid grid, const double* x, std::size_t first, std::size_t last,
          const double* y, const double* e, double* yout, double* eout,
          std::size_t room) {
  constexpr std::size_t block = 512;
  Grouping g;
  std::size_t bins = 0, scaled = 0, start = first, block_first = first;
  bool deferred = false;
  double lower = x[first], target = grid.target(0, lower), previous = lower;
  double sum_y = 0, sum_e2 = 0;
  for (std::size_t j = first + 1; j <= last; ++j) {
    const double upper = x[j];
    const double w = upper - previous;
    previous = upper;
    sum_y += w * y[j - 1];
    const double we = w * e[j - 1];
    sum_e2 += we * we;
    if (!(upper >= target))
      continue;
    // One test for both sums: a NaN in either makes their sum NaN (and so may
    // -Inf with +Inf, whose sums come out the same again).
    if (const double both = sum_y + sum_e2; both != both)
      sums_without_zero_widths(x, y, e, start, j, sum_y, sum_e2);
    if (bins == room) {
      g.too_short = true;
      break;
    }
    grid.write(bins, lower);
    if (deferred) {
      yout[bins] = sum_y;
      eout[bins] = sum_e2;
    } else {
      const double W = upper - lower;
      yout[bins] = sum_y / W;
      eout[bins] = std::sqrt(sum_e2) / W;
    }
    ++bins;
    sum_y = 0;
    sum_e2 = 0;
    lower = upper;
    target = grid.target(bins, lower);
    start = j;
    if (bins - scaled == block) {
      if (deferred)
        scale_sums_body(block, grid.boundaries() + scaled, upper, yout + scaled,
                        eout + scaled);
      deferred = j - block_first < 2 * block;
      block_first = j;
      scaled = bins;
    }
    if (Grid::given && bins == room)
      break;
  }
  // The bins written so far end where the walk stopped, also when the output
  // ran out of room.
  if (deferred)
    scale_sums_body(bins - scaled, grid.boundaries() + scaled, x[start], yout + scaled,
                    eout + scaled);
  g.bins = static_cast<std::int64_t>(bins);
  g.end = start;
  return g;
}

} // namespace tofspec::regroup
