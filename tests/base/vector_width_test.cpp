#include "base/first_nan.h"
#include "base/first_not_ascending.h"
#include "base/vector_width.h"
#include "bits.h"
#include "derivative/deriv_1_1d.h"
#include "derivative/deriv_2_1d.h"
#include "rebin/rebin_1d_hist.h"
#include "rebin/rebin_1d_hist_get_xarr.h"
#include "regroup/regroup_1d_hist.h"
#include "regroup/regroup_1d_hist_onto.h"
#include "remark_capture.h"
#include "units/units_convert.h"
#include "units/units_convert_onto.h"
#include "units/units_xconvert.h"
#include "unspike/unspike_1d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using tofspec::VectorWidth;
using tofspec::testing::bits;
using tofspec::testing::NanBits;

constexpr VectorWidth every_width[] = {VectorWidth::baseline, VectorWidth::avx2,
                                       VectorWidth::avx512};

TEST(VectorWidth, requests_narrow_the_processor_and_anything_else_is_refused) {
  using Verdict = tofspec::VectorWidthVerdict;
  struct Case {
    VectorWidth processor;
    const char* request;
    VectorWidth width;
    Verdict verdict;
  };
  const Case cases[] = {
      {VectorWidth::avx512, nullptr, VectorWidth::avx512, Verdict::accepted},
      {VectorWidth::avx2, "", VectorWidth::avx2, Verdict::accepted},
      {VectorWidth::avx512, "baseline", VectorWidth::baseline, Verdict::accepted},
      {VectorWidth::avx512, "avx2", VectorWidth::avx2, Verdict::accepted},
      {VectorWidth::avx512, "avx512", VectorWidth::avx512, Verdict::accepted},
      {VectorWidth::avx2, "avx2", VectorWidth::avx2, Verdict::accepted},
      {VectorWidth::baseline, "baseline", VectorWidth::baseline, Verdict::accepted},
      // The case of the letters is no part of the word.
      {VectorWidth::avx512, "AVX2", VectorWidth::avx2, Verdict::accepted},
      {VectorWidth::avx512, "Avx512", VectorWidth::avx512, Verdict::accepted},
      {VectorWidth::avx2, "BASELINE", VectorWidth::baseline, Verdict::accepted},
      // Wider than the processor: never run, which would end in an illegal
      // instruction, and never quietly narrowed.
      {VectorWidth::avx2, "avx512", VectorWidth::baseline, Verdict::lacking},
      {VectorWidth::avx2, "AVX512", VectorWidth::baseline, Verdict::lacking},
      {VectorWidth::baseline, "avx2", VectorWidth::baseline, Verdict::lacking},
      // Names no width: spelled otherwise, or a width we have no code for.
      {VectorWidth::avx512, "avx2 ", VectorWidth::baseline, Verdict::no_such_width},
      {VectorWidth::avx512, "avx", VectorWidth::baseline, Verdict::no_such_width},
      {VectorWidth::avx512, "sse2", VectorWidth::baseline, Verdict::no_such_width},
      {VectorWidth::avx512, "avx5120", VectorWidth::baseline, Verdict::no_such_width},
      {VectorWidth::baseline, "AVX3", VectorWidth::baseline, Verdict::no_such_width},
      {VectorWidth::avx2, "avx2-512", VectorWidth::baseline, Verdict::no_such_width},
  };
  for (const Case& c : cases) {
    const auto pick = tofspec::pick_vector_width(c.processor, c.request);
    EXPECT_EQ(pick.width, c.width) << (c.request ? c.request : "(unset)");
    EXPECT_EQ(pick.verdict, c.verdict) << (c.request ? c.request : "(unset)");
  }
}

// cpuid's words of a processor with everything AVX-512 needs: in leaf 1, SSE3 to
// SSE4.2, POPCNT, AVX, OSXSAVE, FMA and F16C; in leaf 7, AVX2, AVX-512F and DQ.
// Cases take bits away.
constexpr std::uint32_t bit(int k) {
  return std::uint32_t{1} << k;
}
constexpr std::uint32_t osxsave = bit(27), fma = bit(12), f16c = bit(29);
constexpr std::uint32_t leaf1 =
    bit(0) | bit(9) | bit(19) | bit(20) | bit(23) | bit(28) | osxsave | fma | f16c;
constexpr std::uint32_t avx2 = bit(5), avx512f = bit(16), avx512dq = bit(17);
constexpr std::uint32_t leaf7 = avx2 | avx512f | avx512dq;
// XCR0: x87, XMM and YMM; with them the opmask and both halves of ZMM.
constexpr std::uint64_t ymm_states = 0x7, zmm_states = 0xe7;

TEST(VectorWidth, a_processor_runs_what_it_and_its_operating_system_both_have) {
  constexpr auto baseline = VectorWidth::baseline, avx2_width = VectorWidth::avx2,
                 avx512_width = VectorWidth::avx512;
  struct Case {
    const char* name;
    tofspec::CpuidWords words;
    std::uint64_t xcr0;
    VectorWidth width;
  };
  const Case cases[] = {
      {"no_leaf_7", {6, leaf1, leaf7}, zmm_states, baseline},
      {"nothing_of_avx", {13, 0, 0}, 0, baseline},
      {"avx2_without_osxsave", {13, leaf1 & ~osxsave, leaf7}, 0, baseline},
      {"avx2_without_ymm_state", {13, leaf1, leaf7}, 0x3, baseline},
      {"avx2_without_sse4_2", {13, leaf1 & ~bit(20), avx2}, ymm_states, baseline},
      {"avx2_without_popcnt", {13, leaf1 & ~bit(23), avx2}, ymm_states, baseline},
      {"avx_without_avx2", {13, leaf1, leaf7 & ~avx2}, zmm_states, baseline},
      {"avx2_without_fma", {13, leaf1 & ~fma, avx2}, ymm_states, avx2_width},
      {"avx2_without_avx512f", {13, leaf1, avx2}, ymm_states, avx2_width},
      // The AVX-512 copies are built for AVX-512F alone.
      {"avx512f_without_dq", {13, leaf1, avx2 | avx512f}, zmm_states, avx512_width},
      {"avx512f_without_f16c", {13, leaf1 & ~f16c, leaf7}, zmm_states, avx2_width},
      {"avx512f_without_fma", {13, leaf1 & ~fma, leaf7}, zmm_states, avx2_width},
      {"avx512_without_zmm_state", {13, leaf1, leaf7}, 0x27, avx2_width},
      {"avx512_without_opmask_state", {13, leaf1, leaf7}, 0xc7, avx2_width},
      {"avx512_states_without_avx512f", {13, leaf1, avx2}, zmm_states, avx2_width},
      {"full_avx512", {13, leaf1, leaf7}, zmm_states, avx512_width},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tofspec::width_from_cpuid(c.words, c.xcr0), c.width);
  }
}

// The widths this process may run, widest last; the pick is restored at the end.
class EveryWidth : public ::testing::Test {
protected:
  void SetUp() override {
    for (VectorWidth w : every_width)
      if (tofspec::use_vector_width(w))
        widths_.push_back(w);
    ASSERT_FALSE(widths_.empty());
    ASSERT_EQ(widths_.front(), VectorWidth::baseline);
  }
  void TearDown() override { tofspec::use_vector_width(widths_.back()); }

  // Runs one call at each width and requires what it gives at each to have the
  // bits of the baseline's (any NaN counts as one: which NaN of two operands an
  // operation passes on is the compiler's choice).
  void same_bits(const std::string& what,
                 const std::function<std::vector<double>()>& call) {
    ASSERT_TRUE(tofspec::use_vector_width(VectorWidth::baseline));
    const auto baseline = bits(call(), NanBits::as_one);
    for (VectorWidth w : widths_) {
      ASSERT_TRUE(tofspec::use_vector_width(w));
      ASSERT_EQ(tofspec::vector_width(), w);
      EXPECT_EQ(bits(call(), NanBits::as_one), baseline)
          << what << " at " << tofspec::vector_width_name(w);
    }
  }

  std::vector<VectorWidth> widths_;
};

TEST_F(EveryWidth, the_hook_narrows_only) {
  const VectorWidth widest = widths_.back();
  for (VectorWidth w : every_width) {
    if (w > widest) {
      EXPECT_FALSE(tofspec::use_vector_width(w));
      EXPECT_EQ(tofspec::vector_width(), widest) << "a refused width changed the pick";
    }
  }
  EXPECT_LE(widest, tofspec::processor_vector_width());
}

// The copy dispatch() calls is the one of the width asked for, whichever the
// processor would pick.
TEST_F(EveryWidth, each_width_runs_its_own_copy) {
  for (VectorWidth w : widths_) {
    ASSERT_TRUE(tofspec::use_vector_width(w));
    const auto copy = tofspec::dispatch([](auto tag) { return decltype(tag)::width; });
    EXPECT_EQ(tofspec::vector_width_name(tofspec::vector_width()),
              tofspec::vector_width_name(w));
    EXPECT_EQ(tofspec::vector_width_name(copy), tofspec::vector_width_name(w));
  }
  // A body without a parameter is called as it is, in the same copy.
  EXPECT_EQ(tofspec::dispatch([] { return 7; }), 7);
}

// Lengths around every lane count (2, 4, 8), the unrolled stretches and the
// kernels' blocks (256, 512).
constexpr std::size_t lengths[] = {1,   2,   3,   4,   5,   7,    8,   9,  15,
                                   16,  17,  31,  32,  33,  63,   64,  65, 255,
                                   256, 257, 511, 512, 513, 1025, 4099};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const double awkward[] = {nan, inf, -inf, 0.0, -0.0, 4.9e-324, -2.2e-308, 1e-310, 1e300};

// Values from lo to hi, with one in eight an awkward one.
std::vector<double> values(std::mt19937& rng, std::size_t n, double lo, double hi,
                           bool with_awkward = true) {
  std::uniform_real_distribution<double> u(lo, hi);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(awkward) - 1);
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = with_awkward && rng() % 8 == 0 ? awkward[pick(rng)] : u(rng);
  return v;
}

// Strictly increasing from start, steps from 0.01 to 1 apart.
std::vector<double> ascending(std::mt19937& rng, std::size_t n, double start) {
  std::uniform_real_distribution<double> step(0.01, 1.0);
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i)
    x[i] = i == 0 ? start : x[i - 1] + step(rng);
  return x;
}

std::vector<double> joined(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(EveryWidth, derivatives) {
  std::mt19937 rng(41);
  for (std::size_t n : lengths) {
    const auto x = values(rng, n, -1, 1);
    const auto sorted = ascending(rng, n, -3);
    const auto y = values(rng, n, -10, 10), e = values(rng, n, 0, 2);
    for (const auto* abscissa : {&x, &sorted})
      for (auto kernel : {tofspec::deriv_1_1d, tofspec::deriv_2_1d})
        for (const bool test_x : {false, true})
          same_bits("derivative n = " + std::to_string(n), [&] {
            std::vector<double> yd(n), ed(n);
            std::int32_t IERR = 0;
            kernel(IERR, *abscissa, y, e, yd, ed, test_x);
            return joined({yd, ed, {double(IERR)}});
          });
  }
}

TEST_F(EveryWidth, units_xconvert_each_power) {
  std::mt19937 rng(42);
  for (std::size_t n : lengths) {
    const auto x = values(rng, n + 1, -5, 5);
    for (double expo : {2.0, -2.0, 1.0, -1.0, 0.5, -0.5})
      for (double offset_in : {0.0, 0.25})
        same_bits("units_xconvert n = " + std::to_string(n), [&] {
          std::vector<double> out(n);
          const std::int32_t status =
              tofspec::units_xconvert(x, 2, static_cast<std::int32_t>(n + 1), 1.7, expo,
                                      -1, offset_in, 1, 0.5, out);
          return joined({out, {double(status)}});
        });
  }
}

TEST_F(EveryWidth, units_convert_between_momentum_transfers_and_other_units) {
  struct Case {
    std::int32_t qtype_in, qtype_out, emode;
    double expo, twotheta;
  };
  // From an ordinary unit to Q and Q^2; Q to Q^2 and back; Q and Q^2 to an
  // ordinary unit on both branches, ascending and reversed, below and beyond 90
  // degrees.
  const Case cases[] = {{0, 1, 1, 0.5, 0.7},  {0, 2, 2, -0.5, 2.5}, {1, 2, 1, 2.0, 0.7},
                        {2, 1, 1, 0.5, 0.7},  {1, 1, 1, 1.0, 0.7},  {1, 0, 1, 0.5, 0.7},
                        {2, 0, 2, -0.5, 2.5}, {1, 0, 2, -1.0, 2.5}, {2, 0, 1, 1.0, 1.2}};
  std::mt19937 rng(43);
  for (std::size_t n : lengths) {
    if (n < 2)
      continue;
    const auto x = joined({{0.0}, ascending(rng, n, 0.05)});
    const auto y = values(rng, n, -10, 10), e = values(rng, n, 0, 2);
    for (const Case& c : cases)
      same_bits("units_convert n = " + std::to_string(n), [&] {
        std::vector<double> xout(n), yout(n - 1), eout(n - 1);
        const std::int32_t status = tofspec::units_convert(
            x, y, e, c.emode, c.twotheta, 25.0, 2, static_cast<std::int32_t>(n + 1), 1.3,
            c.expo, 1, 0.0, c.qtype_in, 1, 0.0, c.qtype_out, xout, yout, eout);
        // The same bins onto the boundaries made.
        std::vector<double> y_onto(n - 1), e_onto(n - 1);
        const std::int32_t onto = tofspec::units_convert_onto(
            x, y, e, c.emode, c.twotheta, 25.0, 2, static_cast<std::int32_t>(n + 1), 1.3,
            c.expo, 1, 0.0, c.qtype_in, 1, 0.0, c.qtype_out, xout, y_onto, e_onto);
        tofspec::testing::clear_remarks();
        return joined({xout, yout, eout, y_onto, e_onto, {double(status), double(onto)}});
      });
  }
}

TEST_F(EveryWidth, regroup_narrow_and_wide_bins) {
  std::mt19937 rng(44);
  for (std::size_t n : lengths) {
    const auto x = ascending(rng, n + 1, 1.0);
    const auto y = values(rng, n, -10, 10), e = values(rng, n, 0, 2);
    // Narrow new bins (the divisions deferred to a block's end) and wide ones,
    // linear and logarithmic; then the same bins onto the boundaries found.
    for (double DX : {1e-3, 2.5, -1e-4, -0.3})
      same_bits("regroup_1d_hist n = " + std::to_string(n), [&] {
        std::vector<double> xout(n + 1), yout(n), eout(n);
        std::int32_t IERR = 0, NOUT = 0;
        tofspec::regroup_1d_hist(IERR, x.front(), DX, x.back(), x, y, e, xout, yout, eout,
                                 &NOUT);
        const auto bins = static_cast<std::size_t>(std::max(NOUT, 1));
        std::vector<double> y_onto(bins), e_onto(bins);
        tofspec::regroup_1d_hist_onto(IERR, x, y, e,
                                      std::span<const double>(xout.data(), bins + 1),
                                      y_onto, e_onto);
        tofspec::testing::clear_remarks();
        return joined({xout, yout, eout, y_onto, e_onto, {double(IERR), double(NOUT)}});
      });
  }
}

TEST_F(EveryWidth, unspike_limits_and_spike_tests) {
  struct Case {
    std::optional<double> ymin, ymax, fac, sfac;
  };
  const Case cases[] = {{-5.0, 5.0, {}, {}},  {-5.0, {}, {}, {}}, {{}, 5.0, {}, {}},
                        {{}, {}, 1.5, 0.5},   {{}, {}, 2.0, {}},  {{}, {}, {}, 1.0},
                        {-8.0, 8.0, 1.5, 0.5}};
  std::mt19937 rng(45);
  for (std::size_t n : lengths) {
    const auto x = ascending(rng, n, 0);
    const auto y = values(rng, n, -10, 10), e = values(rng, n, 0, 2);
    for (const Case& c : cases)
      same_bits("unspike_1d n = " + std::to_string(n), [&] {
        std::vector<double> yout(n), eout(n);
        std::int32_t IERR = 0;
        tofspec::unspike_1d(IERR, x, y, e, yout, eout, c.ymin, c.ymax, c.fac, c.sfac);
        return joined({yout, eout, {double(IERR)}});
      });
  }
}

TEST_F(EveryWidth, rebin_boundaries_and_bins) {
  std::mt19937 rng(46);
  for (std::size_t n : lengths) {
    auto x = ascending(rng, n + 1, -2);
    const auto y = values(rng, n, -10, 10), e = values(rng, n, 0, 2);
    auto falling = x;
    if (n > 1)
      falling[n / 2] = falling[n / 2 - 1]; // one spacing of zero
    // Linear boundaries from the bounds, and those of x kept (checked for order).
    const std::vector<std::vector<double>> bounds = {
        {x.front(), (x.back() - x.front()) / double(n + 3), x.back()},
        {x.front(), 0.0, x.back()}};
    for (const auto& xbounds : bounds)
      for (const auto* kept : {&x, &falling})
        same_bits("rebin_1d_hist_get_xarr n = " + std::to_string(n), [&] {
          std::vector<double> xout(n + 8);
          std::int32_t IERR = 0, nout = 0;
          tofspec::rebin_1d_hist_get_xarr(IERR, xbounds, *kept, &nout, xout);
          tofspec::testing::clear_remarks();
          return joined({xout, {double(IERR), double(nout)}});
        });
    const auto xnew = ascending(rng, n / 2 + 2, x.front() - 0.5);
    same_bits("rebin_1d_hist n = " + std::to_string(n), [&] {
      std::vector<double> yout(xnew.size() - 1), eout(xnew.size() - 1);
      std::int32_t IERR = 0;
      tofspec::rebin_1d_hist(IERR, x, y, e, xnew, yout, eout);
      tofspec::testing::clear_remarks();
      return joined({yout, eout, {double(IERR)}});
    });
  }
}

TEST_F(EveryWidth, order_and_nan_scans) {
  std::mt19937 rng(47);
  for (std::size_t n : lengths) {
    const auto x = ascending(rng, n, -2);
    // One fault at every place of interest: first, last, around a block's edge.
    for (std::size_t at :
         {std::size_t{0}, n / 2, n - 1, std::size_t{511}, std::size_t{512}}) {
      if (at >= n)
        continue;
      for (double fault : {nan, -inf, x[at] - 10}) {
        auto bad = x;
        bad[at] = fault;
        same_bits("order and NaN scans n = " + std::to_string(n), [&] {
          return std::vector<double>{double(tofspec::first_not_ascending(bad)),
                                     double(tofspec::first_nan(bad))};
        });
      }
    }
  }
}

} // namespace
