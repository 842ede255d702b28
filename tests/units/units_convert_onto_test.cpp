/*
 * Checks that units_convert_onto, given boundaries that units_convert has already produced, yields
 * the same values and errors bit for bit, and that it fails cleanly when ranges and array lengths
 * disagree. Sizing comes first: its result supplies the index range and the conversion constants
 * that both conversions take. The reference conversion then makes the boundaries, which are handed
 * to units_convert_onto as input. Remarks are captured in shared state, so they are cleared just
 * before each call whose remarks are checked.
 */
#include "base/kernel_status.h"
#include "bits.h"
#include "remark_capture.h"
#include "units/units_convert.h"
#include "units/units_convert_onto.h"
#include "units/units_get_len_arr.h"
#include "units/units_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using tofspec::kernel_failure;
using tofspec::testing::clear_remarks;
using tofspec::testing::remarks;
using Values = std::vector<double>;

struct Instrument {
  std::int32_t emode;
  double delta, x1, x2, twotheta, efix;
};

struct Sizing {
  std::int32_t status = 0, imin = 0, imax = 0;
  double scale = 0, expo = 0;
  std::int32_t sign_in = 0;
  double offset_in = 0;
  std::int32_t qtype_in = 0, sign_out = 0;
  double offset_out = 0;
  std::int32_t qtype_out = 0;
};

// The status is returned rather than asserted, because some pairs of codes are expected to be
// refused and the caller decides what that means. The other fields are usable only when status is
// 0.
Sizing size(const std::string& in, const Values& x, const std::string& out,
            const Instrument& p) {
  Sizing s;
  s.status = tofspec::units_get_len_arr(in, x, out, p.emode, p.delta, p.x1, p.x2,
                                        p.twotheta, p.efix, s.imin, s.imax, s.scale,
                                        s.expo, s.sign_in, s.offset_in, s.qtype_in,
                                        s.sign_out, s.offset_out, s.qtype_out);
  return s;
}

struct Spectrum {
  Values x, y, e;
};

Spectrum convert(const Spectrum& in, const Sizing& z, const Instrument& p) {
  // imin and imax are both inclusive and count boundaries, so imin 1 and imax 3 give 3 boundaries
  // and 2 values.
  const auto n = static_cast<std::size_t>(z.imax - z.imin + 1);
  Spectrum out{Values(n), Values(n - 1), Values(n - 1)};
  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_EQ(tofspec::units_convert(in.x, in.y, in.e, p.emode, p.twotheta, p.efix, z.imin,
                                   z.imax, z.scale, z.expo, z.sign_in, z.offset_in,
                                   z.qtype_in, z.sign_out, z.offset_out, z.qtype_out,
                                   out.x, out.y, out.e),
            0);
  return out;
}

// Every NaN as one value: which NaN operand a product passes on is the
// compiler's choice in each copy of the loops.
std::vector<std::uint64_t> bits(const Values& v) {
  return tofspec::testing::bits(v, tofspec::testing::NanBits::as_one);
}

const double E = 5227037.095243507;

struct Mode {
  Instrument p;
  std::vector<std::string> codes;
  // Offsets from the start time t0 worked out in the test, not absolute times.
  double t_first, t_last;
};

const Mode modes[] = {
    {{0, 3, 10, 4, 0.8, 20},
     {"t", "v", "tau", "lam", "k", "e", "d", "q", "sq"},
     800,
     12000},
    {{1, 3, 10, 4, 0.8, 20},
     {"t", "v", "lam2", "e2", "w", "wn", "q", "q+", "q-", "sq", "sq-"},
     800,
     12000},
    {{2, 3, 10, 2, 1.1, 5},
     {"t", "tau", "k1", "e1", "thz", "q", "q-", "sq+"},
     3000,
     60000},
    {{1, 3, 10, 4, 2.3, 20}, {"t", "e", "w", "q", "sq"}, 800, 12000},
};

TEST(UnitsConvertOnto, gives_the_bits_of_the_conversion_that_made_the_boundaries) {
  // Long spectra (several blocks of boundaries), converted from times into each
  // code and on into each other, with NaN and infinities among the values.
  std::mt19937 random(20270104);
  std::uniform_real_distribution<double> counts(0.1, 10);
  const double inf = std::numeric_limits<double>::infinity();
  int compared = 0;
  for (const Mode& mode : modes) {
    const Instrument& p = mode.p;
    // For emode 1 and 2 the times must start after a fixed part set by efix. With emode 1, x1 10,
    // efix 20 and delta 3 it is about 5115, so the first boundary lies near 5915.
    const double t0 =
        p.emode == 0 ? 0 : (p.emode == 1 ? p.x1 : p.x2) * std::sqrt(E / p.efix) + p.delta;
    Values times;
    // Boundaries are spaced by a constant ratio; dividing by 1299 makes the last of the 1300 land
    // on t0 + t_last.
    for (int i = 0; i < 1300; ++i)
      times.push_back(t0 +
                      mode.t_first * std::pow(mode.t_last / mode.t_first, i / 1299.0));
    const std::size_t bins = times.size() - 1;
    const Spectrum flat{times, Values(bins, 1.0), Values(bins, 0.5)};
    for (const std::string& u : mode.codes) {
      const Sizing to_u = size("t", times, u, p);
      ASSERT_EQ(to_u.status, 0) << u;
      Spectrum in = convert(flat, to_u, p);
      // The flat values served only to get boundaries in u. They are replaced here, up to
      // in.y.size() because sizing may have narrowed the range.
      for (std::size_t j = 0; j < in.y.size(); ++j) {
        in.y[j] = j % 97 == 5 ? std::nan("") : counts(random);
        in.e[j] = j % 89 == 7 ? -inf : counts(random);
      }
      for (const std::string& v : mode.codes) {
        SCOPED_TRACE(std::to_string(p.emode) + " " + u + " -> " + v);
        const Sizing z = size(u, in.x, v, p);
        // A pair that sizing refuses has no reference to compare with; the count at the end keeps
        // such skips from emptying the test.
        if (z.status != 0)
          continue;
        const Spectrum want = convert(in, z, p);
        // Filled with -7 so that an element left unwritten shows up as a difference.
        Values yout(want.y.size(), -7), eout(want.e.size(), -7);
        clear_remarks();
        ASSERT_EQ(tofspec::units_convert_onto(
                      in.x, in.y, in.e, p.emode, p.twotheta, p.efix, z.imin, z.imax,
                      z.scale, z.expo, z.sign_in, z.offset_in, z.qtype_in, z.sign_out,
                      z.offset_out, z.qtype_out, want.x, yout, eout),
                  0);
        EXPECT_TRUE(remarks().empty());
        // Compared as integers because NaN never equals NaN as a double.
        EXPECT_EQ(bits(yout), bits(want.y));
        EXPECT_EQ(bits(eout), bits(want.e));
        ++compared;
      }
    }
  }
  // The modes give 81 + 121 + 64 + 25 = 291 pairs, so at most 40 may be skipped.
  EXPECT_GT(compared, 250);
}

TEST(UnitsConvertOnto, positions_beyond_the_arrays_fail_without_reading_them) {
  const Values x = {1, 2, 3}, y = {1, 1}, e = {1}, xout = {4, 5, 6};
  // nx, ny and ne are the lengths of the boundaries, output signal and output errors passed in;
  // imax stays 3 in every row.
  struct Row {
    const char* name;
    std::int32_t imin;
    std::size_t nx, ny;
    std::span<const double> e;
    std::size_t ne = 2;
  };
  // In the first row, 3 boundaries starting at position 2 would reach position 4 of an x that
  // holds 3.
  for (const Row r : {Row{"x_too_short", 2, 3, 2, y}, Row{"e_too_short", 1, 3, 2, e},
                      Row{"imin_below_1", 0, 2, 1, y}, Row{"signal_too_long", 1, 3, 3, y},
                      Row{"errors_too_long", 1, 3, 2, y, 3}}) {
    SCOPED_TRACE(r.name);
    clear_remarks();
    Values yout(r.ny, 7), eout(r.ne, 7);
    EXPECT_EQ(tofspec::units_convert_onto(x, y, r.e, 0, 0.8, 20, r.imin, 3, 2, 1, 1, 0, 0,
                                          1, 0, 0, std::span(xout.data(), r.nx), yout,
                                          eout),
              kernel_failure);
    EXPECT_THAT(remarks(), ElementsAre(tofspec::texts::units_convert::conversion_failed));
    // The outputs start at 7, so this shows that failure overwrites every element with zero,
    // including those beyond the expected length.
    EXPECT_THAT(yout, Each(0.0));
    EXPECT_THAT(eout, Each(0.0));
  }
}

} // namespace
