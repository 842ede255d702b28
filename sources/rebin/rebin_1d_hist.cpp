#include "rebin/rebin_1d_hist.h"

#include "base/first_not_ascending.h"
#include "base/kernel_status.h"
#include "base/remark.h"
#include "base/upper_index.h"
#include "base/vector_width.h"
#include "rebin/rebin_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace tofspec {

namespace {

// Output bins from..to - 1 (from 0) hold the sums of their overlap-weighted values
// and of their squared weighted errors; each becomes the mean density over its full
// width, and its error. Tells whether any of them came out NaN. With test, sets
// unordered unless xout ascends over their boundaries.
template <bool test>
[[gnu::always_inline]] inline bool finish_bins(const double* xout, double* yout,
                                               double* eout, std::size_t from,
                                               std::size_t to, std::uint64_t& unordered) {
  // Whole numbers, not bools, so that the loop still vectorises.
  std::uint64_t nan_seen = 0, falls = 0;
  for (std::size_t j = from; j < to; ++j) {
    if constexpr (test)
      falls |= static_cast<std::uint64_t>(!(xout[j + 1] >= xout[j]));
    const double w = xout[j + 1] - xout[j];
    const double mean = yout[j] / w, error = std::sqrt(eout[j]) / w;
    yout[j] = mean;
    eout[j] = error;
    nan_seen |= static_cast<std::uint64_t>((mean != mean) | (error != error));
  }
  unordered |= falls;
  return nan_seen != 0;
}

// Bins are finished in blocks, while the walk's recent writes are still in cache.
constexpr std::size_t finish_block = 256;

// Where the walk stands: input bin i against output bin j (from 0); done once the
// last input bin has been added.
struct WalkState {
  std::size_t i, j;
  bool done;
};

// Walks output bins from s.j up to block_end at most, leaving in yout and eout the
// sums of each bin, unfinished; gives the state at the last bin written. i and j
// only move forward and stop at i_last and block_end, so boundaries out of order
// cannot take the walk outside the arrays. An output bin's sums stay in registers
// while the input bins it overlaps go by.
//
// A pair of bins that only touch (boundaries that coincide, a bin of zero width)
// has an overlap of 0 and adds nothing. The plain walk adds its 0 x y all the same:
// nothing for finite data, since the sums start at +0 and so are never -0, but NaN
// for a NaN or an infinity, which must not reach a bin it does not overlap. Testing
// every pair slows the walk by a tenth, so instead a block in which a bin came out
// NaN is walked again leaving such pairs out (skip_touching); no other bin can
// differ. With test, sets unordered unless x ascends over the input bins walked.
template <bool skip_touching, bool test = false>
WalkState walk_block(const double* xp, const double* yp, const double* ep,
                     const double* op, double* yo, double* eo, std::size_t i_last,
                     std::size_t block_end, WalkState s, std::uint64_t& unordered) {
  std::size_t i = s.i, j = s.j;
  double x_lo = xp[i], x_hi = xp[i + 1];
  std::uint64_t falls = 0;
  if constexpr (test)
    falls |= static_cast<std::uint64_t>(!(x_hi >= x_lo));
  bool walk_done = false;
  for (;;) {
    const double out_lo = op[j], out_hi = op[j + 1];
    double sum_y = 0, sum_e = 0;
    for (;;) {
      const double lo = x_lo > out_lo ? x_lo : out_lo;
      const double hi = x_hi < out_hi ? x_hi : out_hi;
      const double d = hi - lo;
      if (!skip_touching || d != 0) {
        sum_y += d * yp[i];
        const double de = d * ep[i];
        sum_e += de * de;
      }
      if (!(x_hi <= out_hi))
        break;
      if (i == i_last) {
        walk_done = true;
        break;
      }
      ++i;
      x_lo = x_hi;
      x_hi = xp[i + 1];
      if constexpr (test)
        falls |= static_cast<std::uint64_t>(!(x_hi >= x_lo));
    }
    yo[j] = sum_y;
    eo[j] = sum_e;
    if (walk_done || j == block_end)
      break;
    ++j;
  }
  unordered |= falls;
  return {i, j, walk_done};
}

// Whether a ascends up to element `to` and from element `from` on (both from
// 0), the parts of it that the walk did not test.
bool ascends_beside(std::span<const double> a, std::size_t to, std::size_t from) {
  const auto head = a.first(to + 1), tail = a.subspan(from);
  return first_not_ascending(head) == head.size() &&
         first_not_ascending(tail) == tail.size();
}

} // namespace

void rebin_1d_hist(std::int32_t& IERR, std::span<const double> x,
                   std::span<const double> y, std::span<const double> e,
                   std::span<const double> xout, std::span<double> yout,
                   std::span<double> eout, bool test_order) {
  // A failure of boundaries that do not ascend is theirs, whatever else is wrong.
  const auto unordered = [&] {
    return test_order && (first_not_ascending(x) != x.size() ||
                          first_not_ascending(xout) != xout.size());
  };
  const std::size_t n = y.size(), m = yout.size();
  if (n < 1 || x.size() != n + 1 || e.size() != n) {
    if (unordered()) {
      IERR = abscissae_not_ascending;
      return;
    }
    remark(texts::rebin_1d_hist::input_sizes);
    IERR = kernel_failure;
    return;
  }
  if (m < 1 || xout.size() != m + 1 || eout.size() != m) {
    if (unordered()) {
      IERR = abscissae_not_ascending;
      return;
    }
    remark(texts::rebin_1d_hist::output_sizes);
    IERR = kernel_failure;
    return;
  }
  IERR = 0;

  // Positions from 0 below: input bin i spans x[i] to x[i + 1], output bin j spans
  // xout[j] to xout[j + 1]. Start at the input bin holding the first output boundary
  // and the output bin holding the first input boundary.
  const std::int32_t i_from_1 = UPPER_INDEX_DP(x, xout[0]);
  const std::int32_t j_from_1 = UPPER_INDEX_DP(xout, x[0]);
  std::size_t i = static_cast<std::size_t>(std::max(i_from_1, 1) - 1);
  std::size_t j = static_cast<std::size_t>(std::max(j_from_1, 1) - 1);
  if (i == n || j == m) {
    std::fill(yout.begin(), yout.end(), 0.0);
    std::fill(eout.begin(), eout.end(), 0.0);
    if (unordered())
      IERR = abscissae_not_ascending;
    return;
  }
  // Output bins the walk never reaches stay 0. Every bin it reaches is written
  // below, so only the others are cleared.
  std::fill(yout.begin(), yout.begin() + static_cast<std::ptrdiff_t>(j), 0.0);
  std::fill(eout.begin(), eout.begin() + static_cast<std::ptrdiff_t>(j), 0.0);

  // The divisions and roots of a block of finished bins are taken together, where
  // they vectorise: the same operations on the same operands as bin by bin.
  const double *xp = x.data(), *yp = y.data(), *ep = e.data(), *op = xout.data();
  double *yo = yout.data(), *eo = eout.data();
  const std::size_t i_last = n - 1, j_last = m - 1;
  // The whole walk is built once per width, so that the finishing of each block
  // stays inline in it, as a call of its own per block cost the walk its speed.
  // With test, the walk also tests the order of the boundaries it reads.
  const std::size_t start_i = i, start_j = j;
  std::uint64_t falls = 0;
  const auto walk = [&](auto test) {
    constexpr bool testing = decltype(test)::value;
    WalkState s{i, j, false};
    for (;;) {
      const WalkState block_start = s;
      const std::size_t block_end = std::min(s.j + finish_block, j_last);
      s = walk_block<false, testing>(xp, yp, ep, op, yo, eo, i_last, block_end,
                                     block_start, falls);
      if (finish_bins<testing>(op, yo, eo, block_start.j, s.j + 1, falls)) [[unlikely]] {
        std::uint64_t unused = 0;
        walk_block<true>(xp, yp, ep, op, yo, eo, i_last, block_end, block_start, unused);
        finish_bins<false>(op, yo, eo, block_start.j, s.j + 1, unused);
      }
      if (s.done || s.j == j_last)
        break;
      ++s.j;
    }
    return s;
  };
  const WalkState end = dispatch(
      [&] { return test_order ? walk(std::true_type{}) : walk(std::false_type{}); });
  j = end.j;
  std::fill(yout.begin() + static_cast<std::ptrdiff_t>(j + 1), yout.end(), 0.0);
  std::fill(eout.begin() + static_cast<std::ptrdiff_t>(j + 1), eout.end(), 0.0);
  // The walk tested x from element i to element end.i + 1, and xout from
  // element j to element end.j + 1.
  if (test_order && (falls != 0 || !ascends_beside(x, start_i, end.i + 1) ||
                     !ascends_beside(xout, start_j, end.j + 1)))
    IERR = abscissae_not_ascending;
}

} // namespace tofspec
