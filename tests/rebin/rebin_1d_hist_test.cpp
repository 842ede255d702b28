/*
 * Checks the rebinning of a histogram with errors onto new bin boundaries. Each output value is
 * the mean of the input values weighted by overlap width over the output bin's width, and errors
 * combine in quadrature with the same weights. Small tables fix the arithmetic, the treatment of
 * NaN and infinity, and the size checks; random histograms then test conservation of the integral
 * and bit-for-bit agreement with a plain reference walk. An optional order test, off by default,
 * refuses boundaries that do not ascend. The last tests call the wrapper that takes raw pointers
 * and boundary counts.
 */
#include "base/first_not_ascending.h"
#include "base/kernel_status.h"
#include "base/upper_index.h"
#include "bits.h"
#include "rebin/rebin_1d_hist.h"
#include "rebin/rebin_texts.h"
#include "rebin/spectrum_rebin.h"
#include "references/rebin_1d_hist_reference.h"
#include "remark_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::DoubleEq;
using ::testing::DoubleNear;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::NanSensitiveDoubleNear;
using ::testing::Pointwise;
using tofspec::kernel_failure;
using tofspec::rebin_1d_hist;
using tofspec::testing::bits;
using tofspec::testing::NanBits;

const double nan = std::numeric_limits<double>::quiet_NaN();

using tofspec::reference::Rebinned;
using tofspec::reference::walk_bin_by_bin;

// Runs one rebinning into fresh outputs sized from xout. The status starts at 17 and the outputs
// at -1, so a result the function fails to write cannot pass for a computed one.
Rebinned rebin(const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>& e, const std::vector<double>& xout,
               bool test_order = false) {
  // An empty xout is caught here because 0 - 1 would wrap around to the largest std::size_t.
  const std::size_t m = xout.empty() ? 0 : xout.size() - 1;
  Rebinned r{std::vector<double>(m, -1), std::vector<double>(m, -1), 17};
  rebin_1d_hist(r.IERR, x, y, e, xout, r.yout, r.eout, test_order);
  return r;
}

struct RebinCase {
  const char* name;
  std::vector<double> xout, yout, eout;
};

// All on x = (0, 1, 2), y = (1, 3), e = (1, 1).
const double root_half = std::sqrt(2.0) / 2;
// Merging both bins into {0, 2} gives (1 * 1 + 3 * 1) / 2 = 2 with error sqrt(1 + 1) / 2. For {-1,
// 0.5} just half of the first bin overlaps, so 0.5 * 1 is spread over a width of 1.5 and gives
// 1/3: the uncovered part of an output bin counts as zero signal. An output bin of zero width
// divides 0 by 0, hence the NaN.
const RebinCase cases[] = {
    {"two_bins_merge_to_their_mean", {0, 2}, {2}, {root_half}},
    {"overlaps_weight_value_and_error", {0.5, 1.5}, {2}, {std::sqrt(0.5)}},
    {"half_covered_bin_is_diluted", {-1, 1}, {0.5}, {0.5}},
    {"finer_bins_copy_the_density", {0, 0.5, 1, 1.5, 2}, {1, 1, 3, 3}, {1, 1, 1, 1}},
    {"bins_wholly_outside_stay_zero",
     {-3, -2, 0, 2, 3, 4},
     {0, 0, 2, 0, 0},
     {0, 0, root_half, 0, 0}},
    {"output_above_input_is_zero", {2, 3, 4}, {0, 0}, {0, 0}},
    {"output_below_input_is_zero", {-2, -1, 0}, {0, 0}, {0, 0}},
    {"output_ending_inside_input", {-1, 0.5}, {1.0 / 3}, {1.0 / 3}},
    {"zero_width_output_bin_is_nan", {0, 1, 1, 2}, {1, nan, 3}, {1, nan, 1}},
};

TEST(Rebin1dHist, matches_table) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = rebin({0, 1, 2}, {1, 3}, {1, 1}, c.xout);
    EXPECT_EQ(r.IERR, 0);
    // NaN never equals itself, so the plain matcher would reject the expected NaN of the
    // zero-width bin; this one accepts a NaN where a NaN is expected.
    EXPECT_THAT(r.yout, Pointwise(NanSensitiveDoubleNear(1e-14), c.yout));
    EXPECT_THAT(r.eout, Pointwise(NanSensitiveDoubleNear(1e-14), c.eout));
  }
}

TEST(Rebin1dHist, errors_enter_by_magnitude) {
  // The squares drop the sign: sqrt(9 + 16) / 2 = 2.5.
  const auto r = rebin({0, 1, 2}, {1, 3}, {-3, 4}, {0, 2});
  EXPECT_THAT(r.eout, ElementsAre(DoubleEq(2.5)));
}

// A NaN or an infinity reaches the output bins its bin overlaps, and no other: bins
// that only touch (boundaries that coincide, a bin of zero width) add nothing.
struct NonFiniteCase {
  const char* name;
  std::vector<double> x, y, e, xout, yout, eout;
};

// A vector of n ones with element k replaced by v; k must be below n.
std::vector<double> ones_with(std::size_t n, std::size_t k, double v) {
  std::vector<double> a(n, 1.0);
  a[k] = v;
  return a;
}

const double inf = std::numeric_limits<double>::infinity();
const std::vector<double> x0_10 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// With unit bins from 0 to 10, element 6 covers 6 to 7 and so belongs to the coarse bin from 6 to
// 8, the fourth. In the zero-width case the overlap is 0, yet 0 * NaN is still NaN, so such a bin
// has to be skipped rather than added with weight 0. In the last case the output boundary 0.5 cuts
// the first input bin, and its NaN shows on both sides.
const NonFiniteCase non_finite_cases[] = {
    {"nan_stays_in_its_bin_on_the_same_boundaries",
     {0, 1, 2},
     {1, nan},
     {1, 1},
     {0, 1, 2},
     {1, nan},
     {1, 1}},
    {"nan_reaches_only_the_coarse_bin_holding_it",
     x0_10,
     ones_with(10, 6, nan),
     std::vector<double>(10, 1.0),
     {0, 2, 4, 6, 8, 10},
     {1, 1, 1, nan, 1},
     std::vector<double>(5, root_half)},
    {"infinite_error_stays_in_its_bin",
     x0_10,
     std::vector<double>(10, 1.0),
     ones_with(10, 6, inf),
     {0, 2, 4, 6, 8, 10},
     {1, 1, 1, 1, 1},
     {root_half, root_half, root_half, inf, root_half}},
    {"infinite_signal_stays_in_its_bin",
     {0, 1, 2},
     {3, -inf},
     {1, 1},
     {0, 1, 2},
     {3, -inf},
     {1, 1}},
    {"nan_beyond_the_last_output_boundary_stays_out",
     {0, 1, 2, 3},
     {1, 3, nan},
     {1, 1, nan},
     {0, 2},
     {2},
     {root_half}},
    {"nan_of_a_bin_of_zero_width_stays_out",
     {0, 1, 1, 2},
     {1, nan, 3},
     {1, inf, 1},
     {0, 2},
     {2},
     {root_half}},
    {"nan_of_a_bin_cut_by_an_output_boundary_reaches_both",
     {0, 1, 2},
     {nan, 3},
     {1, inf},
     {0, 0.5, 1.5, 2},
     {nan, nan, 3},
     {1, inf, inf}},
};

TEST(Rebin1dHist, non_finite_values_reach_only_the_bins_they_overlap) {
  for (const auto& c : non_finite_cases) {
    SCOPED_TRACE(c.name);
    const auto r = rebin(c.x, c.y, c.e, c.xout);
    EXPECT_EQ(r.IERR, 0);
    // An infinity matches only an infinity of the same sign here, since its distance from any
    // finite value exceeds the tolerance.
    EXPECT_THAT(r.yout, Pointwise(NanSensitiveDoubleNear(1e-14), c.yout));
    EXPECT_THAT(r.eout, Pointwise(NanSensitiveDoubleNear(1e-14), c.eout));
  }
}

struct SizeCase {
  const char* name;
  // Lengths of the six arrays. A valid set has at least one bin on each side, boundary arrays one
  // longer than their values, and errors as long as the values.
  std::size_t nx, ny, ne, nxout, nyout, neout;
  const char* line;
};

const char* const input_line = tofspec::texts::rebin_1d_hist::input_sizes;
const char* const output_line = tofspec::texts::rebin_1d_hist::output_sizes;

const SizeCase size_cases[] = {
    {"no_input_bins", 1, 0, 0, 3, 2, 2, input_line},
    {"no_input_at_all", 0, 0, 0, 3, 2, 2, input_line},
    {"x_not_one_longer_than_y", 4, 2, 2, 3, 2, 2, input_line},
    {"e_shorter_than_y", 3, 2, 1, 3, 2, 2, input_line},
    {"inputs_are_checked_before_outputs", 3, 2, 1, 0, 0, 0, input_line},
    {"no_output_bins", 3, 2, 2, 1, 0, 0, output_line},
    {"no_output_at_all", 3, 2, 2, 0, 0, 0, output_line},
    {"xout_not_one_longer_than_yout", 3, 2, 2, 2, 2, 2, output_line},
    {"eout_longer_than_yout", 3, 2, 2, 3, 2, 3, output_line},
};

TEST(Rebin1dHist, size_failures_print_their_line_and_write_nothing) {
  for (const auto& c : size_cases) {
    SCOPED_TRACE(c.name);
    tofspec::testing::clear_remarks();
    std::vector<double> x(c.nx), y(c.ny, 1), e(c.ne, 1), xout(c.nxout);
    // Ascending boundaries leave the sizes as the sole reason for a refusal.
    std::iota(x.begin(), x.end(), 0.0);
    std::iota(xout.begin(), xout.end(), 0.0);
    std::vector<double> yout(c.nyout, -1), eout(c.neout, -1);
    std::int32_t IERR = 0;
    rebin_1d_hist(IERR, x, y, e, xout, yout, eout);
    EXPECT_EQ(IERR, kernel_failure);
    // The line is compared as it stands, without padding to a fixed width.
    EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(c.line));
    EXPECT_THAT(yout, Each(-1.0));
    EXPECT_THAT(eout, Each(-1.0));
  }
}

TEST(Rebin1dHist, success_sets_status_to_zero_and_prints_nothing) {
  tofspec::testing::clear_remarks();
  // The output range 5 to 6 lies wholly outside the input, which counts as success and not as an
  // error.
  const auto r = rebin({0, 1, 2}, {1, 3}, {1, 1}, {5, 6});
  EXPECT_EQ(r.IERR, 0);
  EXPECT_THAT(tofspec::testing::remarks(), IsEmpty());
}

// Random histograms: 1e4 bins of random widths, signed values and errors.
struct Histogram {
  std::vector<double> x, y, e;
};

// Builds boundaries by adding widths of at least 0.01, so they strictly ascend from start. Errors
// come from the same range as values, -5 to 20, and are therefore sometimes negative.
Histogram random_histogram(std::mt19937_64& rng, std::size_t n, double start) {
  std::uniform_real_distribution<double> width(0.01, 2.0), value(-5.0, 20.0);
  Histogram hist{std::vector<double>(n + 1), std::vector<double>(n),
                 std::vector<double>(n)};
  hist.x[0] = start;
  for (std::size_t i = 0; i < n; ++i) {
    hist.x[i + 1] = hist.x[i] + width(rng);
    hist.y[i] = value(rng);
    hist.e[i] = value(rng);
  }
  return hist;
}

// Values are densities, so each one counts with the width of its bin; x must be one longer than y.
double integral(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0;
  for (std::size_t i = 0; i < y.size(); ++i)
    sum += y[i] * (x[i + 1] - x[i]);
  return sum;
}

// Gives the scale for rounding errors. Positive and negative bins can cancel in the signed
// integral, and a tolerance relative to that small sum would be too strict.
double absolute_integral(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0;
  for (std::size_t i = 0; i < y.size(); ++i)
    sum += std::abs(y[i] * (x[i + 1] - x[i]));
  return sum;
}

TEST(Rebin1dHist, covering_output_conserves_the_integral) {
  std::mt19937_64 rng(20240611);
  // Output bins from much coarser to much finer than the input's, always reaching
  // past both ends of the input.
  for (std::size_t nout : {1, 37, 1000, 10000, 25000}) {
    SCOPED_TRACE(nout);
    const Histogram in = random_histogram(rng, 10000, -3.0);
    const double span = in.x.back() - in.x.front();
    std::uniform_real_distribution<double> cut(in.x.front(), in.x.back());
    std::vector<double> xout(nout + 1);
    // A margin of a tenth of the span on each side makes sure that no input bin is cut off,
    // without which the integrals could not agree.
    xout.front() = in.x.front() - 0.1 * span;
    xout.back() = in.x.back() + 0.1 * span;
    for (std::size_t j = 1; j < nout; ++j)
      xout[j] = cut(rng);
    // The inner cuts are drawn in random order, while the walk expects ascending boundaries. Both
    // ends already lie outside the range of the cuts and stay where they are.
    std::sort(xout.begin(), xout.end());
    const auto r = rebin(in.x, in.y, in.e, xout);
    ASSERT_EQ(r.IERR, 0);
    const double expected = integral(in.x, in.y);
    EXPECT_NEAR(integral(xout, r.yout), expected, 1e-12 * absolute_integral(in.x, in.y));
    if (nout == 1) {
      // One bin over everything: the errors of all input bins add in quadrature.
      double squares = 0;
      for (std::size_t i = 0; i < in.e.size(); ++i)
        squares += std::pow(in.e[i] * (in.x[i + 1] - in.x[i]), 2);
      // The output error is a density too, so multiplying by the bin width gives back the plain
      // root of the summed squares.
      EXPECT_NEAR(r.eout[0] * (xout[1] - xout[0]), std::sqrt(squares),
                  1e-12 * std::sqrt(squares));
    }
  }
}

// Each output bin overlaps exactly one input bin, so the value is multiplied and divided by the
// same width. That can change the last bits, hence DoubleEq, which allows 4 units in the last
// place, rather than strict equality. Errors come back as magnitudes.
TEST(Rebin1dHist, own_boundaries_reproduce_signal_and_error_magnitudes) {
  std::mt19937_64 rng(7);
  const Histogram in = random_histogram(rng, 10000, 100.0);
  const auto r = rebin(in.x, in.y, in.e, in.x);
  ASSERT_EQ(r.IERR, 0);
  std::vector<double> magnitudes(in.e.size());
  std::transform(in.e.begin(), in.e.end(), magnitudes.begin(),
                 [](double v) { return std::abs(v); });
  EXPECT_THAT(r.yout, Pointwise(DoubleEq(), in.y));
  EXPECT_THAT(r.eout, Pointwise(DoubleEq(), magnitudes));
}

// Boundaries in any order (and NaNs among them) are not refused; the walk must still
// stay inside the arrays it was given. Run under the sanitizers.
TEST(Rebin1dHist, shuffled_boundaries_stay_inside_the_arrays) {
  std::mt19937_64 rng(99);
  for (int trial = 0; trial < 200; ++trial) {
    // Sizes from 1 to 60 take in the smallest legal histogram, a single bin, on either side.
    std::uniform_int_distribution<std::size_t> size(1, 60);
    const std::size_t n = size(rng), m = size(rng);
    Histogram in = random_histogram(rng, n, 0.0);
    Histogram out = random_histogram(rng, m, 5.0);
    std::shuffle(in.x.begin(), in.x.end(), rng);
    std::shuffle(out.x.begin(), out.x.end(), rng);
    if (trial % 4 == 0)
      in.x[rng() % in.x.size()] = nan;
    if (trial % 5 == 0)
      out.x[rng() % out.x.size()] = nan;
    // Exactly sized heap arrays, so a step past an end is a sanitizer report.
    std::vector<double> yout(m), eout(m);
    std::int32_t IERR = -5;
    rebin_1d_hist(IERR, in.x, in.y, in.e, out.x, yout, eout);
    // Without the order test even shuffled or NaN boundaries give status 0; the output values
    // themselves are not checked here.
    EXPECT_EQ(IERR, 0);
  }
}

// Boundaries drawn from a coarse lattice, so that input and output boundaries often
// coincide and bins of zero width occur; some grids shuffled, some with NaN,
// infinite or negative-zero boundaries; from one bin to a few hundred, coarser and finer
// both ways. In some trials a few values and errors are NaN or infinite; which NaN an
// operation passes on is the compiler's choice, so there all NaNs count as one.
TEST(Rebin1dHist, matches_the_bin_by_bin_walk) {
  std::mt19937_64 rng(314159);
  std::uniform_int_distribution<int> size(1, 300), lattice(-40, 400), pick(0, 9);
  std::uniform_real_distribution<double> value(-5.0, 20.0);
  auto grid = [&](std::size_t bins) {
    std::vector<double> b(bins + 1);
    // Half of the grids use a step of 0.25 and the others 1 to 1/10. When input and output share a
    // step, equal lattice points give exactly equal doubles, so boundaries coincide to the bit.
    const double step = pick(rng) < 5 ? 0.25 : 1.0 / (1 + pick(rng));
    for (double& v : b)
      v = step * lattice(rng);
    std::sort(b.begin(), b.end());
    // Out of ten kinds, four disturb the sorted grid: a shuffle, one NaN, one infinity of either
    // sign, or zeros turned negative. A replaced element stays where it is, so an infinity in the
    // middle also breaks the order.
    const int kind = pick(rng);
    if (kind == 0)
      std::shuffle(b.begin(), b.end(), rng);
    else if (kind == 1)
      b[rng() % b.size()] = nan;
    else if (kind == 2)
      b[rng() % b.size()] =
          (rng() % 2 ? 1 : -1) * std::numeric_limits<double>::infinity();
    else if (kind == 3)
      std::replace(b.begin(), b.end(), 0.0, -0.0);
    return b;
  };
  for (int trial = 0; trial < 4000; ++trial) {
    const auto n = static_cast<std::size_t>(size(rng)),
               m = static_cast<std::size_t>(size(rng));
    const std::vector<double> x = grid(n), xout = grid(m);
    std::vector<double> y(n), e(n);
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = value(rng);
      e[i] = value(rng);
    }
    const bool non_finite = pick(rng) < 3;
    if (non_finite) {
      // Three draws may hit the same element, so a trial can hold fewer than three special values.
      const double special[] = {nan, inf, -inf};
      for (int k = 0; k < 3; ++k)
        (rng() % 2 ? y : e)[rng() % n] = special[rng() % 3];
    }
    // With finite values, a NaN can still come from the boundaries, for example from an output bin
    // of zero width, and must then match the reference bit for bit.
    const auto nan_bits = non_finite ? NanBits::as_one : NanBits::kept;
    const Rebinned fast = rebin(x, y, e, xout), literal = walk_bin_by_bin(x, y, e, xout);
    ASSERT_EQ(fast.IERR, 0);
    // Comparing bit patterns also tells 0.0 from -0.0, which == on doubles would treat as equal.
    ASSERT_EQ(bits(fast.yout, nan_bits), bits(literal.yout, nan_bits))
        << "trial " << trial;
    ASSERT_EQ(bits(fast.eout, nan_bits), bits(literal.eout, nan_bits))
        << "trial " << trial;
    // With the order tested: refused, silently, exactly when a grid does not
    // ascend; otherwise the same bits.
    tofspec::testing::clear_remarks();
    const Rebinned tested = rebin(x, y, e, xout, true);
    // A result equal to the size means that no element was found out of order, so any smaller
    // index in either grid calls for a refusal.
    if (tofspec::first_not_ascending(x) != x.size() ||
        tofspec::first_not_ascending(xout) != xout.size()) {
      ASSERT_EQ(tested.IERR, tofspec::abscissae_not_ascending) << "trial " << trial;
    } else {
      ASSERT_EQ(tested.IERR, 0) << "trial " << trial;
      ASSERT_EQ(bits(tested.yout), bits(fast.yout)) << "trial " << trial;
      ASSERT_EQ(bits(tested.eout), bits(fast.eout)) << "trial " << trial;
    }
    ASSERT_THAT(tofspec::testing::remarks(), IsEmpty());
  }
}

// x = 0 to 20 with an element changed, against output grids inside it and
// beyond both its ends: a fall or a NaN before, inside or after the stretch
// the walk reads, of either grid, is refused when the order is tested, with
// nothing printed, whatever the sizes.
TEST(Rebin1dHist, boundaries_out_of_order_are_refused_wherever_they_are) {
  struct Unordered {
    const char* name;
    bool in_xout;
    // The element to replace, in xout when in_xout is set and otherwise in x.
    std::size_t at; // from 0
    double value;
  };
  // Each value breaks the order at its place: x[3] = 1.5 lies below x[2] = 2, x[10] = 8.5 below
  // x[9] = 9, and -100 is below any boundary of xout.
  const Unordered unordered[] = {
      {"x_fall_first", false, 1, -1},      {"x_nan_first", false, 0, nan},
      {"x_fall_before", false, 3, 1.5},    {"x_nan_before", false, 2, nan},
      {"x_fall_inside", false, 10, 8.5},   {"x_nan_inside", false, 11, nan},
      {"x_fall_after", false, 19, 17.5},   {"x_nan_last", false, 20, nan},
      {"xout_fall_first", true, 1, -100},  {"xout_nan_first", true, 0, nan},
      {"xout_fall_inside", true, 6, -100}, {"xout_nan_inside", true, 5, nan},
      {"xout_fall_last", true, 11, -100},  {"xout_nan_last", true, 11, nan},
  };
  std::vector<double> x(21);
  std::iota(x.begin(), x.end(), 0.0);
  const std::vector<double> y(20, 1.0), e(20, 1.0);
  // From 4.5 to 15.5 the output needs the input bins between 4 and 16, so changes at x[3] or x[19]
  // lie outside the stretch used. From -5.5 to 25.5 it covers the whole input.
  for (const double from : {4.5, -5.5}) {
    const double to = from < 0 ? 25.5 : 15.5;
    std::vector<double> xout(12);
    for (std::size_t j = 0; j < xout.size(); ++j)
      xout[j] = from + (to - from) * static_cast<double>(j) / 11;
    for (const auto& u : unordered) {
      // Twelve output boundaries fit 11 bins, while 0 is a size failure as well. The expected
      // status is the same for both, so the order is judged before the sizes and the size message
      // is not printed.
      for (const std::size_t m : {11, 0}) {
        SCOPED_TRACE(std::string(u.name) + (from < 0 ? ", wide output" : "") +
                     (m == 0 ? ", sizes that do not fit" : ""));
        std::vector<double> xu = x, xoutu = xout;
        (u.in_xout ? xoutu : xu)[u.at] = u.value;
        std::vector<double> yout(m, -1), eout(m, -1);
        tofspec::testing::clear_remarks();
        std::int32_t IERR = 0;
        rebin_1d_hist(IERR, xu, y, e, xoutu, yout, eout, true);
        EXPECT_EQ(IERR, tofspec::abscissae_not_ascending);
        EXPECT_THAT(tofspec::testing::remarks(), IsEmpty());
      }
    }
  }
}

// Sorted grids from a lattice, so that boundaries often coincide and bins of zero
// width occur: a NaN value and an infinite error in one input bin reach exactly the
// output bins it overlaps, and every other output keeps its bits.
TEST(Rebin1dHist, a_non_finite_bin_reaches_exactly_the_bins_it_overlaps) {
  std::mt19937_64 rng(2718);
  std::uniform_int_distribution<int> size(1, 60), lattice(-10, 60);
  std::uniform_real_distribution<double> value(-5.0, 20.0);
  auto grid = [&](std::size_t bins) {
    std::vector<double> b(bins + 1);
    for (double& v : b)
      v = 0.5 * lattice(rng);
    std::sort(b.begin(), b.end());
    return b;
  };
  for (int trial = 0; trial < 2000; ++trial) {
    const auto n = static_cast<std::size_t>(size(rng)),
               m = static_cast<std::size_t>(size(rng));
    const std::vector<double> x = grid(n), xout = grid(m);
    std::vector<double> y(n), e(n);
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = value(rng);
      e[i] = value(rng);
    }
    // Taken before the input is marked, this result supplies the expected bits of the outputs that
    // the marked bin does not overlap.
    const Rebinned clean = rebin(x, y, e, xout);
    const std::size_t k = rng() % n;
    y[k] = nan;
    e[k] = inf;
    const Rebinned marked = rebin(x, y, e, xout);
    // The expected result is the clean one with the overlapped bins replaced. Only a strictly
    // positive overlap counts, so bins that merely share a boundary, and bins of zero width, keep
    // their clean bits.
    auto yout = bits(clean.yout, NanBits::as_one),
         eout = bits(clean.eout, NanBits::as_one);
    for (std::size_t j = 0; j < m; ++j)
      if (std::min(x[k + 1], xout[j + 1]) - std::max(x[k], xout[j]) > 0) {
        // Under NanBits::as_one a NaN is represented by the word 1. The infinite error stays a
        // positive infinity, whose bit pattern is set on the next line.
        yout[j] = 1;
        eout[j] = std::bit_cast<std::uint64_t>(inf);
      }
    ASSERT_EQ(bits(marked.yout, NanBits::as_one), yout) << "trial " << trial;
    ASSERT_EQ(bits(marked.eout, NanBits::as_one), eout) << "trial " << trial;
  }
}

TEST(SpectrumRebin, lengths_follow_the_boundary_counts) {
  // The 99s are markers: read as a boundary, value or error, one of them would change the result.
  // Three boundaries mean two input bins, and (1 + 3) / 2 = 2 fills the one output bin while the
  // second slot keeps its -1.
  const std::vector<double> x = {0, 1, 2, 99}, y = {1, 3, 99}, e = {1, 1, 99},
                            xout = {0, 2, 99};
  std::vector<double> yout = {-1, -1}, eout = {-1, -1};
  std::int32_t IERR = 0;
  // Three boundaries of x and two of xout are read; the rest lies beyond the lengths.
  tofspec::spectrum_rebin(IERR, 3, x.data(), y.data(), e.data(), 2, xout.data(),
                          yout.data(), eout.data());
  EXPECT_EQ(IERR, 0);
  EXPECT_THAT(yout, ElementsAre(DoubleEq(2), -1));
  EXPECT_THAT(eout, ElementsAre(DoubleNear(root_half, 1e-15), -1));
}

// The null pointers would crash a wrapper that read anything before judging the lengths. The
// smallest std::int32_t is included because taking 1 from it in 32 bits overflows, so the bin
// count cannot simply be nx - 1 in that type.
TEST(SpectrumRebin, short_or_negative_lengths_fail_without_reading) {
  struct {
    std::int32_t nx, nxout;
    const char* line;
  } const lengths[] = {{-7, 3, input_line},
                       {0, 3, input_line},
                       {1, 3, input_line},
                       {std::numeric_limits<std::int32_t>::min(), 3, input_line}};
  for (const auto& c : lengths) {
    tofspec::testing::clear_remarks();
    std::int32_t IERR = 0;
    tofspec::spectrum_rebin(IERR, c.nx, nullptr, nullptr, nullptr, c.nxout, nullptr,
                            nullptr, nullptr);
    EXPECT_EQ(IERR, kernel_failure);
    EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(c.line));
  }
  const std::vector<double> x = {0, 1, 2}, y = {1, 3}, e = {1, 1};
  // The input is valid this time, so the failure must come from the output side: -1, 0 and 1
  // boundaries all leave no output bin.
  for (std::int32_t nxout : {-1, 0, 1}) {
    tofspec::testing::clear_remarks();
    std::int32_t IERR = 0;
    tofspec::spectrum_rebin(IERR, 3, x.data(), y.data(), e.data(), nxout, nullptr,
                            nullptr, nullptr);
    EXPECT_EQ(IERR, kernel_failure);
    EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(output_line));
  }
}

} // namespace
