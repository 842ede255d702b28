/*
 * Exercises a conversion of histogram spectra between units that runs in two steps: a sizing call
 * checks the request, finds which input boundaries can be converted and gives the scale, exponent,
 * signs, offsets and Q types, and a second call uses them to fill the output arrays. size() runs
 * the first step alone and convert() runs both, handing the Sizing on unchanged. Expected values
 * come from closed forms, from the law of cosines for momentum transfer, and from round trips that
 * follow labelled bins. Printed lines gather in a capture the tests share, so it is cleared before
 * a call whose messages are checked. The last tests reach the same steps through an interface of
 * raw pointers and counts.
 */
#include "base/kernel_status.h"
#include "remark_capture.h"
#include "units/axisconv_convert.h"
#include "units/axisconv_get_len_arr.h"
#include "units/units_convert.h"
#include "units/units_get_len_arr.h"
#include "units/units_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// Ties energy to flight: a time t over a length L means an energy of E * L^2 / t^2. At energy 20
// the time per unit length is sqrt(E / 20), about 511.23.
const double E = 5227037.095243507;
// Ties energy to wavevector: energy = k_energy * k^2, so a fixed energy of 20 gives kfix of about
// 3.107. It equals E / 1588.2536^2, the other form used below.
const double k_energy = 2.072124624737861;
// Fills output arrays before a conversion. An element left unwritten stays NaN and fails an
// equality or near comparison, where a zero could pass unnoticed.
const double nan = std::numeric_limits<double>::quiet_NaN();

struct Instrument {
  // 0 is elastic, 1 is direct (efix belongs to the first leg, x1) and 2 is indirect (efix belongs
  // to the second leg, x2).
  std::int32_t emode;
  // delta is added to the times, x1 and x2 are the lengths of the two legs, and twotheta is the
  // full angle in radians, halved where an elastic formula needs the sine.
  double delta, x1, x2, twotheta, efix;
};

// Holds what the sizing step writes. The starting values 99 and -9 are ones no test here expects,
// so a result the step failed to store shows up in a comparison, also where the expected value is
// 0.
struct Sizing {
  // imin and imax are positions counted from 1 and both are included. An empty range is imin 1
  // with imax 0, giving imax - imin + 1 = 0 boundaries.
  std::int32_t status = 99, imin = -9, imax = -9;
  double scale = -9, expo = -9;
  std::int32_t sign_in = -9;
  double offset_in = -9;
  std::int32_t qtype_in = -9, sign_out = -9;
  double offset_out = -9;
  std::int32_t qtype_out = -9;
};

// Runs the sizing step alone, without touching the captured remarks. A test that checks the
// printed lines has to call clear_remarks() first.
Sizing size(const std::string& in, const std::vector<double>& x, const std::string& out,
            const Instrument& p) {
  Sizing s;
  s.status = tofspec::units_get_len_arr(in, x, out, p.emode, p.delta, p.x1, p.x2,
                                        p.twotheta, p.efix, s.imin, s.imax, s.scale,
                                        s.expo, s.sign_in, s.offset_in, s.qtype_in,
                                        s.sign_out, s.offset_out, s.qtype_out);
  return s;
}

// x holds bin boundaries, y and e the signal and error per unit of x. There is one bin fewer than
// boundaries, and the counts of a bin are its y times its width.
struct Spectrum {
  std::vector<double> x, y, e;
};

struct Converted {
  Sizing sizing;
  // Stays 99 when sizing fails, because the second step is then not run. Asserting a status of 0
  // therefore also proves that sizing succeeded.
  std::int32_t status = 99;
  Spectrum out;
  std::vector<std::string> printed;
};

// Both steps, as the module runs them.
Converted convert(const std::string& in, const Spectrum& s, const std::string& out,
                  const Instrument& p) {
  // Clearing here makes printed hold the lines of this conversion alone, from both steps, whatever
  // earlier calls left in the capture.
  clear_remarks();
  Converted c;
  c.sizing = size(in, s.x, out, p);
  if (c.sizing.status == 0) {
    // The range is inclusive: imin 2 and imax 4 give n = 3 boundaries and 2 bins. At least one
    // boundary must be kept, since n is unsigned and n - 1 would wrap around for n = 0.
    const auto n = static_cast<std::size_t>(c.sizing.imax - c.sizing.imin + 1);
    c.out = {std::vector<double>(n, nan), std::vector<double>(n - 1, nan),
             std::vector<double>(n - 1, nan)};
    const Sizing& z = c.sizing;
    c.status = tofspec::units_convert(s.x, s.y, s.e, p.emode, p.twotheta, p.efix, z.imin,
                                      z.imax, z.scale, z.expo, z.sign_in, z.offset_in,
                                      z.qtype_in, z.sign_out, z.offset_out, z.qtype_out,
                                      c.out.x, c.out.y, c.out.e);
  }
  c.printed = remarks();
  return c;
}

// Gives a constant signal of 1 and error of 0.5 for tests that look mainly at the boundaries. The
// bin count is taken before x is moved from, and is 0 for an empty x as well as for a single
// boundary.
Spectrum flat(std::vector<double> x) {
  const std::size_t bins = x.empty() ? 0 : x.size() - 1;
  return {std::move(x), std::vector<double>(bins, 1.0), std::vector<double>(bins, 0.5)};
}

// The fixed leg of direct ends at about 5115.26 (10 * 511.23 + 3), that of indirect at about
// 2047.9. Direct has kfix 3.107 with a smallest Q of 2.229, indirect has kfix 1.553 with a
// smallest Q of 1.384. Many inputs below are placed around these values, so a change here moves
// their expected positions.
const Instrument elastic{0, 3, 10, 4, 0.8, 20};
const Instrument direct{1, 3, 10, 4, 0.8, 20};
const Instrument indirect{2, 3, 10, 2, 1.1, 5};
// Beyond 90 degrees: 132 and 149 degrees.
const Instrument direct_back{1, 3, 10, 4, 2.3, 20};
const Instrument indirect_back{2, 3, 10, 2, 2.6, 5};

// These point at the texts the library itself declares, so rewording a message there does not
// break the tests, while printing the wrong one of the four does.
const char* const parameters_line = tofspec::texts::units_get_len_arr::parameters;
const char* const validity_line = tofspec::texts::units_get_len_arr::unknown_units;
const char* const exclusive_line = tofspec::texts::units_get_len_arr::q_ranges_apart;
const char* const range_line = tofspec::texts::units_get_len_arr::invalid_range;

struct MessageCase {
  const char* name;
  const char* in;
  const char* out;
  Instrument p;
  std::vector<double> x;
  // The single line expected in the capture. A second line, or none, fails the case as well.
  const char* line;
};

// Several cases carry two faults at once to fix the order of the checks: parameters, then units,
// then range. The range cases sit close to a limit. With an offset of 3, the times 1, 2, 3, 4
// leave one boundary above it, and one boundary makes no bin. Times up to 30 end long before the
// primary flight at 5115.26. For direct "q", 3.2 and 3.3 lie above kfix, 3.107, where the lower
// root has ended.
const MessageCase message_cases[] = {
    {"invalid_mode", "t", "e", {3, 0, 10, 4, 0.8, 20}, {1, 2, 3}, parameters_line},
    {"invalid_parameters_come_before_invalid_units",
     "x",
     "y",
     {1, 0, 10, 4, 0.8, 0},
     {1, 2, 3},
     parameters_line},
    {"sine_needed_at_zero_angle",
     "t",
     "d",
     {0, 0, 10, 4, 0, 20},
     {1, 2, 3},
     parameters_line},
    {"unknown_input_unit", "zz", "e", elastic, {1, 2, 3}, validity_line},
    {"unknown_output_unit", "t", "w", elastic, {1, 2, 3}, validity_line},
    {"invalid_units_come_before_an_invalid_range", "t", "e1", direct, {1}, validity_line},
    {"branch_plus_to_branch_minus", "q", "q-", direct, {2.5, 2.6, 2.7}, exclusive_line},
    {"squared_minus_to_plus", "sq-", "q+", indirect, {2.5, 2.6, 2.7}, exclusive_line},
    {"only_one_boundary_above_the_offset", "t", "e", elastic, {1, 2, 3, 4}, range_line},
    {"no_time_after_the_primary_flight", "t", "w", direct, {10, 20, 30}, range_line},
    {"no_q_below_kfix_on_the_lower_root", "q", "e", direct, {3.2, 3.3}, range_line},
    {"branches_stay_exclusive_beyond_90_degrees",
     "q",
     "q-",
     direct_back,
     {3.2, 3.5, 4},
     exclusive_line},
    {"no_q_above_kfix_beyond_90_degrees", "q-", "t", direct_back, {2.5, 3.1}, range_line},
    {"no_boundaries", "t", "e", elastic, {}, range_line},
};

TEST(UnitsGetLenArr, each_failure_prints_one_line_and_clears_the_results) {
  for (const auto& c : message_cases) {
    SCOPED_TRACE(c.name);
    clear_remarks();
    const Sizing s = size(c.in, c.x, c.out, c.p);
    EXPECT_EQ(s.status, kernel_failure);
    EXPECT_THAT(remarks(), ElementsAre(c.line));
    // A failed sizing must overwrite its results, not leave them alone: the fields start at -9 and
    // have to read 0 afterwards.
    EXPECT_EQ(s.imin, 0);
    EXPECT_EQ(s.imax, 0);
    EXPECT_EQ(s.scale, 0);
    EXPECT_EQ(s.expo, 0);
    EXPECT_EQ(s.qtype_in, 0);
    EXPECT_EQ(s.qtype_out, 0);
  }
}

TEST(UnitsConvert, same_code_returns_the_spectrum_unchanged) {
  // The boundaries are neither sorted nor positive, so they would not survive a range check or a
  // reordering. The output code has a leading blank and a capital letter and must still count as
  // the same unit.
  const Spectrum s{{5, -2, 0, -7}, {1, 2, 3}, {4, 5, 6}};
  const Converted c = convert("t", s, " T", elastic);
  EXPECT_EQ(c.sizing.status, 0);
  EXPECT_EQ(c.sizing.imin, 1);
  EXPECT_EQ(c.sizing.imax, 4);
  EXPECT_EQ(c.sizing.scale, 1);
  EXPECT_EQ(c.sizing.expo, 1);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out.x, s.x);
  EXPECT_EQ(c.out.y, s.y);
  EXPECT_EQ(c.out.e, s.e);
  EXPECT_TRUE(c.printed.empty());
}

TEST(UnitsConvert, same_code_with_no_boundaries_sizes_nothing) {
  const std::vector<double> none;
  // An empty range is a success when both codes agree, whereas the table above expects a range
  // failure for "t" to "e" without boundaries. The two steps are called directly because convert()
  // needs at least one kept boundary.
  const Sizing s = size("sq-", none, "SQ-", direct);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.imin, 1);
  EXPECT_EQ(s.imax, 0);
  std::vector<double> xout, yout, eout;
  EXPECT_EQ(tofspec::units_convert(none, none, none, 1, 0.8, 20, s.imin, s.imax, s.scale,
                                   s.expo, s.sign_in, s.offset_in, s.qtype_in, s.sign_out,
                                   s.offset_out, s.qtype_out, xout, yout, eout),
            0);
}

// Closed forms of the ordinary conversions.
struct ClosedForm {
  const char* name;
  const char* in;
  const char* out;
  Instrument p;
  std::vector<double> x;
  // Maps one input boundary u to the output boundary expected for it, without the reordering that
  // the conversion may apply afterwards.
  double (*form)(double u, const Instrument& p);
};

// The time at which a particle of energy efix has flown x1, offset included: the end of the fixed
// leg in mode 1. For direct it is 10 * 511.226 + 3 = 5115.26.
double t1(const Instrument& p) {
  return p.x1 * std::sqrt(E / p.efix) + p.delta;
}
// The same over x2, the fixed leg of mode 2. For indirect it is 2 * 1022.45 + 3 = 2047.9.
double t2(const Instrument& p) {
  return p.x2 * std::sqrt(E / p.efix) + p.delta;
}
// The sine of half the scattering angle, without sign, as the elastic d and Q formulas use it.
double S(const Instrument& p) {
  return std::abs(std::sin(p.twotheta / 2));
}
double square(double v) {
  return v * v;
}

// Every input has to be convertible, because the test computes an expected value for each boundary
// and compares the lengths. That is why the direct times start at 5800, after the primary flight,
// and the direct transfers stop at 19, below efix = 20.
const ClosedForm closed_forms[] = {
    {"elastic_time_to_wavelength",
     "t",
     "lam",
     elastic,
     {100, 400, 900, 2000, 5000},
     [](double t, const Instrument& p) {
       // The factor is 2 pi / 1588.2536, so this is 2 pi / k for a particle that covers both legs
       // in t - delta.
       return 0.003956033979027558 * (t - p.delta) / (p.x1 + p.x2);
     }},
    {"elastic_time_to_energy",
     "t",
     "e",
     elastic,
     {100, 400, 900, 2000, 5000},
     [](double t, const Instrument& p) {
       return E * square(p.x1 + p.x2) / square(t - p.delta);
     }},
    {"elastic_time_to_d_spacing",
     "t",
     "d",
     elastic,
     {100, 400, 900, 2000, 5000},
     [](double t, const Instrument& p) {
       // Half the wavelength factor over the sine: Bragg's law, lam = 2 d sin(twotheta / 2),
       // solved for d.
       return 0.001978016989513779 * (t - p.delta) / ((p.x1 + p.x2) * S(p));
     }},
    {"elastic_wavelength_to_q",
     "lam",
     "q",
     elastic,
     {0.5, 1, 2, 4.5},
     [](double lam, const Instrument& p) {
       // The two constants multiply to 4 pi, which makes this the elastic Q = 4 pi sin(twotheta /
       // 2) / lam.
       return 3176.5072496794232 * 0.003956033979027558 * S(p) / lam;
     }},
    {"direct_time_to_energy_transfer",
     "t",
     "w",
     direct,
     {5800, 6500, 8000, 10000, 14000},
     [](double t, const Instrument& p) {
       // What is left of t after the primary flight belongs to the second leg and gives its
       // energy. At t = 5800 that is 684.74 over a length of 4, an energy of about 178.4 and a
       // transfer of 20 - 178.4 = -158.4.
       return p.efix - E * square(p.x2) / square(t - t1(p));
     }},
    {"direct_energy_transfer_to_time",
     "w",
     "t",
     direct,
     {-40, -10, 0, 5, 15, 19},
     [](double w, const Instrument& p) {
       // Inverts the form above. For the transfers used, all below efix, the absolute value is the
       // energy efix - w on the second leg.
       return t1(p) + p.x2 * std::sqrt(E) / std::sqrt(std::abs(w - p.efix));
     }},
    {"indirect_time_to_energy_transfer",
     "t",
     "w",
     indirect,
     {2600, 3500, 8000, 20000, 40000},
     [](double t, const Instrument& p) {
       // Here the second leg is the fixed one. Taking its flight away leaves the time over x1,
       // hence the incident energy, and efix is subtracted from it.
       return E * square(p.x1) / square(t - t2(p)) - p.efix;
     }},
    {"direct_energy_to_wavenumber_transfer",
     "e",
     "wn",
     direct,
     {1, 5, 19, 40},
     [](double e, const Instrument& p) {
       // 42158901.69 / E is again 8.0655, so the result is 8.0655 * (efix - e). It falls as e
       // rises, and the conversion therefore returns the boundaries in reverse.
       return 8.065544766668696 * p.efix - 42158901.688724406 / E * e;
     }},
};

// Scales the tolerance by the largest expected magnitude and not by each value. A transfer of 0
// among values up to 40 would otherwise have to match exactly. A difference in length ends this
// helper, not the test that called it.
void expect_relative(const std::vector<double>& got, const std::vector<double>& want,
                     double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  double magnitude = 0;
  for (double v : want)
    magnitude = std::max(magnitude, std::abs(v));
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tolerance * magnitude) << "at " << i;
}

TEST(UnitsConvert, ordinary_conversions_follow_their_closed_forms) {
  for (const auto& c : closed_forms) {
    SCOPED_TRACE(c.name);
    const Converted r = convert(c.in, flat(c.x), c.out, c.p);
    ASSERT_EQ(r.sizing.status, 0);
    ASSERT_EQ(r.status, 0);
    std::vector<double> want;
    for (double u : c.x)
      want.push_back(c.form(u, c.p));
    // The expected values are computed in input order, while the conversion returns ascending
    // boundaries. A falling law such as time to energy has to be turned round before comparing.
    if (want.back() < want.front())
      std::reverse(want.begin(), want.end());
    expect_relative(r.out.x, want, 1e-13);
  }
}

TEST(UnitsConvert, elastic_time_to_energy_drops_zero_time_and_comes_back_ascending) {
  // The time 0 with delta 0 has no finite energy, so position 1 is dropped together with the bin
  // that starts there.
  const Spectrum s{{0, 5, 10, 15}, {1, 2, 3}, {0.1, 0.2, 0.3}};
  const Instrument p{0, 0, 10, 4, 0.8, 0};
  const Converted c = convert("t", s, "e", p);
  EXPECT_EQ(c.sizing.imin, 2);
  EXPECT_EQ(c.sizing.imax, 4);
  ASSERT_EQ(c.status, 0);
  // 196 is the squared total path, (10 + 4)^2.
  const auto energy = [](double t) { return E * 196 / (t * t); };
  EXPECT_THAT(c.out.x, ElementsAre(energy(15), energy(10), energy(5)));
  // The first output bin is the last input bin, from 10 to 15. Its signal 3 over a width of 5
  // makes 15 counts, which are kept and divided by the new width in energy. The errors go through
  // the same factor.
  EXPECT_DOUBLE_EQ(c.out.y[0], 3 * 5 / (energy(10) - energy(15)));
  EXPECT_DOUBLE_EQ(c.out.y[1], 2 * 5 / (energy(5) - energy(10)));
  EXPECT_DOUBLE_EQ(c.out.e[0], 0.3 * 5 / (energy(10) - energy(15)));
}

TEST(UnitsConvert, elastic_time_to_wavelength_keeps_the_order) {
  const Spectrum s{{100, 200, 500}, {1, 2}, {3, 4}};
  const Converted c = convert("t", s, "lam", elastic);
  ASSERT_EQ(c.status, 0);
  // Linear in t with a positive slope, so bin 1 stays first. Its counts are 1 * 100 and those of
  // the second bin 2 * 300, each divided by its width in wavelength.
  const auto lam = [](double t) { return 0.003956033979027558 * (t - 3) / 14; };
  EXPECT_DOUBLE_EQ(c.out.y[0], 1 * 100 / (lam(200) - lam(100)));
  EXPECT_DOUBLE_EQ(c.out.y[1], 2 * 300 / (lam(500) - lam(200)));
  EXPECT_DOUBLE_EQ(c.out.e[1], 4 * 300 / (lam(500) - lam(200)));
  EXPECT_LT(c.out.x[0], c.out.x[2]);
}

TEST(UnitsConvert, indirect_energy_to_transfer_subtracts_efix) {
  const Converted c = convert("e", flat({0.5, 3, 7, 40}), "w", indirect);
  ASSERT_EQ(c.status, 0);
  expect_relative(c.out.x, {0.5 - 5, 3 - 5, 7 - 5, 40 - 5}, 1e-14);
}

TEST(UnitsConvert, direct_transfer_above_efix_is_dropped) {
  // A transfer equal to efix = 20 leaves no energy for the second leg, which would then take
  // infinitely long. The limit is therefore exclusive: 19.99 at position 4 is kept, 20 and 25 are
  // not.
  const Converted c = convert("w", flat({-10, 0, 10, 19.99, 20, 25}), "t", direct);
  EXPECT_EQ(c.sizing.imin, 1);
  EXPECT_EQ(c.sizing.imax, 4);
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.out.x.size(), 4u);
}

// Momentum transfer of modes 1 and 2.
const double kfix_direct = std::sqrt(20 / k_energy);

TEST(UnitsConvert, q_to_its_square_and_back) {
  // All four lie between the smallest Q, 2.229, and kfix, 3.107, so none is dropped on the lower
  // root that "q" means in mode 1. The spectrum of the first conversion is the input of the
  // second.
  const std::vector<double> q = {2.3, 2.5, 2.9, 3.0};
  const Converted squared = convert("q", flat(q), "sq", direct);
  ASSERT_EQ(squared.status, 0);
  EXPECT_EQ(squared.sizing.expo, 2);
  EXPECT_THAT(squared.out.x, ElementsAre(2.3 * 2.3, 2.5 * 2.5, 2.9 * 2.9, 3.0 * 3.0));
  const Converted rooted = convert("sq", squared.out, "q", direct);
  ASSERT_EQ(rooted.status, 0);
  EXPECT_EQ(rooted.sizing.expo, 0.5);
  expect_relative(rooted.out.x, q, 1e-15);
}

TEST(UnitsConvert, q_to_its_own_branch_keeps_values_within_the_q_range) {
  // The smallest Q that the angle allows. It is an inclusive lower limit and kfix an exclusive
  // upper one: 2.0 falls below 2.229, while kfix itself and 3.5 are dropped at the top, leaving
  // positions 2 to 4.
  const double ks = kfix_direct * std::abs(std::sin(0.8));
  const Converted c =
      convert("q", flat({2.0, ks, 2.5, 3.0, kfix_direct, 3.5}), "q+", direct);
  EXPECT_EQ(c.sizing.imin, 2);
  EXPECT_EQ(c.sizing.imax, 4);
  ASSERT_EQ(c.status, 0);
  EXPECT_THAT(c.out.x, ElementsAre(ks, 2.5, 3.0));
}

TEST(UnitsConvert, squared_q_at_zero_angle_reaches_from_zero_to_kfix_squared) {
  const Instrument p{1, 0, 10, 4, 0, 20};
  // kfix^2, about 9.652. The value 0.5e-10 below it is expected to be dropped too, so the upper
  // limit stands a small margin under kfix^2 and not exactly on it. At zero angle the lower limit
  // is 0, which is kept.
  const double top = 20 / k_energy;
  const Converted c =
      convert("sq", flat({-1, 0, 2, 5, top - 0.5e-10, top, 12}), "sq+", p);
  EXPECT_EQ(c.sizing.imin, 2);
  EXPECT_EQ(c.sizing.imax, 4);
  ASSERT_EQ(c.status, 0);
  EXPECT_THAT(c.out.x, ElementsAre(0, 2, 5));
}

struct BranchCase {
  const char* name;
  const char* in;
  Instrument p;
  // The sign in k = kc + root_sign * sqrt(Q^2 - ks^2), with kc = kfix |cos(twotheta)| and ks =
  // kfix |sin(twotheta)|. Codes without a minus mean the lower root in mode 1 and the upper one in
  // mode 2; a minus swaps them.
  double root_sign;
};

const BranchCase branch_cases[] = {
    {"indirect_q_takes_the_upper_root", "q", indirect, 1},
    {"indirect_q_minus_takes_the_lower_root", "q-", indirect, -1},
    {"direct_q_takes_the_lower_root", "q+", direct, -1},
    {"direct_q_minus_takes_the_upper_root", "q-", direct, 1},
    {"direct_squared_q_minus_takes_the_upper_root", "sq-", direct, 1},
};

TEST(UnitsConvert, momentum_transfer_to_energy_takes_the_branch_of_its_code) {
  for (const auto& c : branch_cases) {
    SCOPED_TRACE(c.name);
    const double kfix = std::sqrt(c.p.efix / k_energy);
    const double kc = kfix * std::abs(std::cos(c.p.twotheta));
    const double ks = kfix * std::abs(std::sin(c.p.twotheta));
    const bool squared = c.in[0] == 's';
    std::vector<double> q;
    // The factors stay small because a lower root ends at Q = kfix, where k reaches 0. For
    // indirect that is 1.122 * ks, so 1.1 still leaves k = 0.7046 - 0.6344, about 0.07, and 1.13
    // would make it negative.
    for (double f : {1.01, 1.03, 1.06, 1.1})
      q.push_back(squared ? square(f * ks) : f * ks);
    const Converted r = convert(c.in, flat(q), "e", c.p);
    ASSERT_EQ(r.status, 0);
    std::vector<double> want;
    for (double v : q) {
      const double Q = squared ? std::sqrt(v) : v;
      const double k = kc + c.root_sign * std::sqrt(Q * Q - ks * ks);
      // E / 1588.2536^2 is k_energy, so this is the energy of a particle of wavevector k.
      want.push_back(E / square(1588.2536248397116) * k * k);
    }
    // On a lower root k falls as Q rises, so the expected energies come out descending and are
    // reversed to match the ascending output.
    if (want.back() < want.front())
      std::reverse(want.begin(), want.end());
    expect_relative(r.out.x, want, 1e-12);
  }
}

TEST(UnitsConvert, root_argument_below_zero_at_the_smallest_squared_q_is_zero) {
  const Instrument p{2, 0, 10, 2, 0.2, 0.5};
  const double sine = std::sin(p.twotheta);
  // Uses efix / k_energy directly, without the square root. Squaring kfix below gives a slightly
  // larger number for these parameters, and that rounding is what pushes the root's argument under
  // zero.
  const double smallest = (sine * sine) * (p.efix / k_energy);
  const double kfix = std::sqrt(p.efix / k_energy);
  // The fixture: kfix squared back exceeds the smallest Q^2 by rounding.
  ASSERT_LT(smallest - (sine * sine) * (kfix * kfix), 0);
  const Converted c = convert("sq", flat({smallest, 0.02, 0.05}), "k", p);
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.sizing.imin, 1);
  // With the root taken as 0, both branches meet at k = kc.
  EXPECT_DOUBLE_EQ(c.out.x[0], kfix * std::cos(p.twotheta));
  // A NaN boundary would spread into the signal through the bin's width, so the first bin is
  // checked as well.
  EXPECT_TRUE(std::isfinite(c.out.y[0]));
}

// Called with positions of its own, the conversion may meet a value just below
// the smallest Q (or Q^2) of either kind: the root's argument is below 0 there,
// and is taken as 0, never as a NaN leg wavevector.
TEST(UnitsConvert, root_argument_below_zero_is_zero_for_q_and_its_square) {
  const Instrument p{2, 0, 10, 2, 0.2, 0.5};
  const double kfix = std::sqrt(p.efix / k_energy);
  const double sine = std::sin(p.twotheta);
  const double ks = kfix * std::abs(sine);
  const double ks_squared = (sine * sine) * (kfix * kfix);
  struct Row {
    const char* code;
    std::int32_t qtype;
    double below_smallest;
  };
  // nextafter towards 0 gives the closest double below the limit, the smallest step that can make
  // the argument negative. Sizing would drop such a value, so the conversion is called directly
  // with the positions 1 to 3.
  for (const Row r : {Row{"q", 1, std::nextafter(ks, 0.0)},
                      Row{"sq", 2, std::nextafter(ks_squared, 0.0)}}) {
    SCOPED_TRACE(r.code);
    const std::vector<double> x = {r.below_smallest, 2 * r.below_smallest,
                                   3 * r.below_smallest},
                              y = {1, 1}, e = {1, 1};
    std::vector<double> xout(3, nan), yout(2, nan), eout(2, nan);
    // "q" or "sq" to "k" in mode 2: the leg wavevector itself, scale 1.
    ASSERT_EQ(tofspec::units_convert(x, y, e, p.emode, p.twotheta, p.efix, 1, 3, 1, 1, 1,
                                     0, r.qtype, 1, 0, 0, xout, yout, eout),
              0);
    // Equality is exact: a root of 0 must add nothing at all to kc.
    EXPECT_EQ(xout[0], kfix * std::cos(p.twotheta));
    EXPECT_TRUE(std::isfinite(yout[0]));
    EXPECT_TRUE(std::isfinite(eout[0]));
  }
}

TEST(UnitsConvert, ordinary_to_q_keeps_the_side_of_the_smallest_q) {
  // Direct geometry: T_c is the leg time at which k = kc; "q" keeps later times.
  const double kc = kfix_direct * std::abs(std::cos(0.8));
  // At this leg time k equals kc, about 2.164, which makes Tc about 2935 over a length of 4. A
  // longer leg time means a smaller k and hence the lower root.
  const double Tc = 1588.2536248397116 * 4 / kc;
  const double t0 = t1(direct);
  // Two times lie before the turning point and three after it. "q" must keep positions 3 to 5 and
  // "sq-" positions 1 to 2, so the two codes share the five times without overlap.
  const std::vector<double> t = {t0 + 0.5 * Tc, t0 + 0.9 * Tc, t0 + 1.1 * Tc,
                                 t0 + 1.5 * Tc, t0 + 2 * Tc};
  const Converted plus = convert("t", flat(t), "q", direct);
  EXPECT_EQ(plus.sizing.imin, 3);
  EXPECT_EQ(plus.sizing.imax, 5);
  const Converted minus = convert("t", flat(t), "sq-", direct);
  EXPECT_EQ(minus.sizing.imin, 1);
  EXPECT_EQ(minus.sizing.imax, 2);
  // Times before the primary flight ends are dropped first.
  std::vector<double> early = t;
  // The extra time comes before the end of the primary flight and moves the others up one place.
  // The first kept position becomes 2, which is still the time t0 + 0.5 * Tc.
  early.insert(early.begin(), t0 - 1);
  EXPECT_EQ(convert("t", flat(early), "sq-", direct).sizing.imin, 2);
}

// Beyond 90 degrees the single branch runs from Q = kfix (at k = 0) upwards:
// no code has an upper limit, and every time with a positive leg wavevector
// converts to every code.
struct RangeCase {
  const char* name;
  const char* in;
  const char* out;
  Instrument p;
  std::vector<double> x;
  // Expected first and last kept positions, counted from 1 and both included.
  std::int32_t imin, imax;
};

// The smallest Q^2 of indirect_back, about 2.413, where the leg wavevector is 0.
const double kfix_back_squared = 5 / k_energy;
const double t_back = t1(direct_back);

// The limits are tested to the last bit: kfix (or its square) is kept and the next double below it
// is dropped. Values far above, such as 9, show that there is no upper end. Limits of the other
// unit still hold: an energy of 0, a transfer of 20 or more and a time before the end of the fixed
// leg are left out.
const RangeCase back_ranges[] = {
    {"q_on_the_lower_root_code_starts_at_kfix_and_has_no_end",
     "q",
     "e",
     direct_back,
     {1, std::nextafter(kfix_direct, 0.0), kfix_direct, 4, 9},
     3,
     5},
    {"q_minus_to_time_starts_at_kfix", "q-", "t", direct_back, {2, kfix_direct, 9}, 2, 3},
    {"squared_q_minus_starts_at_kfix_squared",
     "sq-",
     "t",
     indirect_back,
     {1, std::nextafter(kfix_back_squared, 0.0), kfix_back_squared, 4, 9},
     3,
     5},
    {"q_to_squared_q_starts_at_kfix", "q+", "sq", direct_back, {2, kfix_direct, 5}, 2, 3},
    {"time_to_q_keeps_every_time_after_the_primary_flight",
     "t",
     "q",
     direct_back,
     {t_back - 1, t_back + 100, t_back + 1000, t_back + 5000, t_back + 20000},
     2,
     5},
    {"time_to_squared_q_minus_keeps_the_same_times",
     "t",
     "sq-",
     direct_back,
     {t_back - 1, t_back + 100, t_back + 1000, t_back + 5000, t_back + 20000},
     2,
     5},
    {"energy_to_q_keeps_every_positive_energy",
     "e2",
     "q-",
     direct_back,
     {0, 1, 20, 300},
     2,
     4},
    {"transfer_to_squared_q_keeps_every_transfer_below_efix",
     "w",
     "sq",
     direct_back,
     {-40, 0, 19.99, 20, 25},
     1,
     3},
    {"indirect_time_to_q_minus_keeps_every_time_after_the_secondary_flight",
     "t",
     "q-",
     indirect_back,
     {t2(indirect_back) - 1, t2(indirect_back) + 500, t2(indirect_back) + 5000,
      t2(indirect_back) + 50000},
     2,
     4},
};

TEST(UnitsGetLenArr, beyond_90_degrees_q_has_one_branch_from_kfix) {
  for (const auto& c : back_ranges) {
    SCOPED_TRACE(c.name);
    const Converted r = convert(c.in, flat(c.x), c.out, c.p);
    EXPECT_EQ(r.sizing.imin, c.imin);
    EXPECT_EQ(r.sizing.imax, c.imax);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.printed.empty());
  }
}

// Q^2 = ki^2 + kf^2 - 2 ki kf cos(twotheta), written as (ki - kf)^2 + 4 ki kf
// sin^2(twotheta / 2) so that the reference itself has no cancellation at small
// angles.
double textbook_q_squared(double ki, double kf, double twotheta) {
  // At small angles ki^2 + kf^2 and the cosine term nearly cancel when ki is close to kf. Here
  // both terms are zero or positive, so the sum loses no digits and can serve as a reference for
  // checks of a few units in the last place.
  const double half = std::sin(twotheta / 2);
  return square(ki - kf) + 4 * ki * kf * (half * half);
}

// How many units in the last place of want got lies from it.
double ulps_apart(double got, double want) {
  // Divides by the gap from |want| to the next larger double; near 1 that is 2.2e-16. A NaN in got
  // gives NaN, which fails the EXPECT_LE of the callers.
  return std::abs(got - want) / (std::nextafter(std::abs(want), 1e300) - std::abs(want));
}

const char* const q_codes[] = {"q", "q+", "q-", "sq", "sq+", "sq-"};
const double degree = 3.14159265358979323846 / 180;

TEST(UnitsConvert, momentum_transfer_from_time_follows_the_textbook_law_at_every_angle) {
  int checked = 0;
  for (int degrees = 10; degrees <= 170; degrees += 10)
    for (const std::int32_t emode : {1, 2}) {
      const Instrument p{emode, 3, 10, 4, degrees * degree, 20};
      const double kfix = std::sqrt(p.efix / k_energy);
      std::vector<double> times;
      // Leg times run geometrically from 400 to 40000, after the flight of the fixed leg. The leg
      // wavevectors then span a factor of 100, wide enough to leave bins on both branches at every
      // angle from 10 to 80 degrees.
      for (int i = 0; i < 60; ++i)
        times.push_back((emode == 1 ? t1(p) : t2(p)) + 400 * std::pow(100, i / 59.0));
      // The leg wavevector of every time, as the conversions to Q see it.
      const Converted k = convert("t", flat(times), "k", p);
      // "k" must drop none of the times, since the lookup below pairs times and wavevectors by
      // position.
      ASSERT_EQ(k.out.x.size(), times.size());
      for (const char* code : q_codes) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees, mode " + std::to_string(emode) +
                     ", " + code);
        const bool squared = code[0] == 's';
        const Converted q = convert("t", flat(times), code, p);
        // Up to 90 degrees a code keeps one of two branches. Beyond, where the cosine is negative,
        // there is a single branch and every time has to be kept.
        const bool two_branches = std::cos(p.twotheta) > 0;
        if (two_branches && q.sizing.status != 0) {
          // At 90 degrees (whose cosine is 6e-17 in doubles) the lower root holds
          // none of the times.
          EXPECT_THAT(q.printed, ElementsAre(range_line));
          continue;
        }
        ASSERT_EQ(q.status, 0);
        if (!two_branches) {
          EXPECT_EQ(q.sizing.imin, 1);
          EXPECT_EQ(q.sizing.imax, static_cast<std::int32_t>(times.size()));
        }
        // The skip above would accept a range failure at any angle up to 90 degrees. The final
        // count narrows that down: 17 angles, 2 modes and 6 codes make 204 cases, less 6 skips
        // leaves 198.
        ++checked;
        std::vector<double> want;
        // With 60 times, j = 1 reads index 59, the largest k, which belongs to the earliest time.
        for (std::int32_t j = q.sizing.imin; j <= q.sizing.imax; ++j) {
          // k descends with time, so time j has the k of place n - j (from 1).
          const double kleg = k.out.x[times.size() - static_cast<std::size_t>(j)];
          // The fixed wavevector is the incident one in mode 1 and the final one in mode 2; the
          // measured leg supplies the other.
          const double ki = emode == 1 ? kfix : kleg, kf = emode == 1 ? kleg : kfix;
          const double q2 = textbook_q_squared(ki, kf, p.twotheta);
          want.push_back(squared ? q2 : std::sqrt(q2));
        }
        // The output ascends on either branch, while Q falls with time on one and rises on the
        // other. Sorting gives both the order of the output.
        std::sort(want.begin(), want.end());
        ASSERT_EQ(q.out.x.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
          EXPECT_LE(ulps_apart(q.out.x[i], want[i]), 4) << "at " << i;
        }
      }
    }
  // Every code at every angle but the three lower-root codes at 90 degrees.
  EXPECT_EQ(checked, 17 * 2 * 6 - 2 * 3);
}

TEST(UnitsConvert, beyond_90_degrees_every_q_code_converts_to_time_and_back) {
  for (int degrees = 100; degrees <= 170; degrees += 10)
    for (const std::int32_t emode : {1, 2}) {
      const Instrument p{emode, 3, 10, 4, degrees * degree, 20};
      const double kfix = std::sqrt(p.efix / k_energy);
      for (const char* code : q_codes) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees, mode " + std::to_string(emode) +
                     ", " + code);
        const bool squared = code[0] == 's';
        std::vector<double> q;
        for (int i = 0; i < 50; ++i) {
          // Runs from 1.001 to 4.001 times kfix. The branch starts at kfix with k = 0, where the
          // leg time would be infinite, so the first value keeps a small distance.
          const double Q = kfix * (1.001 + 3 * i / 49.0);
          q.push_back(squared ? Q * Q : Q);
        }
        // Q ascends with k on the single branch: no reversal from Q to k.
        const Converted k = convert(code, flat(q), "k", p);
        ASSERT_EQ(k.status, 0);
        ASSERT_EQ(k.out.x.size(), q.size());
        for (std::size_t i = 0; i < q.size(); ++i) {
          const double kleg = k.out.x[i];
          const double ki = emode == 1 ? kfix : kleg, kf = emode == 1 ? kleg : kfix;
          const double q2 = textbook_q_squared(ki, kf, p.twotheta);
          EXPECT_LE(ulps_apart(squared ? q2 : std::sqrt(q2), q[i]), 8) << "at " << i;
        }
        // A time carries the fixed leg's flight as well, so t - offset keeps a
        // few bits fewer than Q where the leg time is short.
        const Converted there = convert(code, flat(q), "t", p);
        ASSERT_EQ(there.out.x.size(), q.size());
        const Converted back = convert("t", there.out, code, p);
        ASSERT_EQ(back.status, 0);
        ASSERT_EQ(back.out.x.size(), q.size());
        for (std::size_t i = 0; i < q.size(); ++i) {
          EXPECT_LE(ulps_apart(back.out.x[i], q[i]), 16) << "at " << i;
        }
        // flat() starts with a signal of 1, and counts are kept both ways, so returning to the
        // original widths must bring back 1.
        for (std::size_t i = 0; i < there.out.y.size(); ++i)
          EXPECT_NEAR(back.out.y[i], 1.0, 1e-12);
      }
    }
}

TEST(UnitsConvert, beyond_90_degrees_kfix_has_zero_leg_wavevector_never_below) {
  // At some of these angles kc + sqrt(kfix^2 - ks^2) rounds below zero.
  int below_zero = 0;
  // Angles from 90.1 to 179.7 degrees in steps of 0.7, enough to meet different roundings of the
  // sine and cosine.
  for (int tenths = 901; tenths < 1800; tenths += 7) {
    SCOPED_TRACE(tenths);
    const Instrument p{1, 3, 10, 4, tenths * degree / 10, 20};
    const double sine = std::sin(p.twotheta);
    const double kc = kfix_direct * std::cos(p.twotheta),
                 ks = kfix_direct * std::abs(sine);
    // Counts the angles at which the plain formula gives a negative k. kfix^2 - ks^2 is written as
    // a product of difference and sum to lose fewer digits.
    below_zero += kc + std::sqrt((kfix_direct - ks) * (kfix_direct + ks)) < 0;
    const Converted k = convert("q", flat({kfix_direct, 4, 5}), "k", p);
    ASSERT_EQ(k.status, 0);
    EXPECT_GE(k.out.x[0], 0.0);
    // The rounding of ks, near kfix just beyond 90 degrees, grows as kfix / |kc|.
    const double eps = std::numeric_limits<double>::epsilon();
    // Exactly, k is 0 here, as kc is negative and the root equals its size. At 90.1 degrees kc is
    // about -0.0054, so the bound is about 1.6e-12, and it tightens as the angle grows.
    EXPECT_LE(k.out.x[0], 4 * eps * kfix_direct * kfix_direct / std::abs(kc));
    // Times after the primary flight, ascending, the latest (or infinite) at kfix.
    const Converted t = convert("q", flat({kfix_direct, 4, 5}), "t", p);
    EXPECT_TRUE(std::is_sorted(t.out.x.begin(), t.out.x.end()));
    // A k just below zero would give a negative leg time, and the boundary would land before the
    // end of the primary flight.
    EXPECT_GT(t.out.x.front(), t1(p));
  }
  // Shows that the sweep met the rounding it is about. With no such angle the check for k >= 0
  // would prove nothing.
  EXPECT_GT(below_zero, 0);
}

// The elastic line (leg wavevector kfix) of modes 1 and 2 has the Q of mode 0
// at every angle, on the codes whose branch holds it: below 90 degrees the upper
// root ("q-" in mode 1, "q" in mode 2), beyond 90 degrees every code.
TEST(UnitsConvert, elastic_line_has_the_elastic_q_at_every_angle) {
  // With both legs at energy 50 the particle covers 10 + 4 = 14 at one speed, arriving at about
  // 4526.6. The offset is 0 in these instruments, so no delta is added.
  const double t_elastic = 14 * std::sqrt(E / 50);
  // Neighbours one part in ten thousand away provide bins around the elastic time. It stays in the
  // middle, at index 1, whether or not the output is reversed.
  const std::vector<double> t = {t_elastic * (1 - 1e-4), t_elastic,
                                 t_elastic * (1 + 1e-4)};
  for (int degrees = 10; degrees <= 170; degrees += 10) {
    const Instrument p0{0, 0, 10, 4, degrees * degree, 50};
    const Converted q0 = convert("t", flat(t), "q", p0);
    ASSERT_EQ(q0.status, 0);
    const double elastic_q = q0.out.x[1];
    EXPECT_NEAR(elastic_q, 2 * std::sqrt(50 / k_energy) * std::sin(p0.twotheta / 2),
                1e-14 * elastic_q);
    for (const std::int32_t emode : {1, 2})
      for (const char* code : q_codes) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees, mode " + std::to_string(emode) +
                     ", " + code);
        const Instrument p{emode, 0, 10, 4, degrees * degree, 50};
        const Converted q = convert("t", flat(t), code, p);
        const bool minus = std::string(code).back() == '-';
        // Below 90 degrees the elastic line has k = kfix, which is above kc and so on the upper
        // root. A code of the lower root finds none of the three times and must fail on the range.
        if (std::cos(p.twotheta) > 0 && minus != (emode == 1)) {
          EXPECT_THAT(q.printed, ElementsAre(range_line));
          continue;
        }
        ASSERT_EQ(q.status, 0);
        ASSERT_EQ(q.out.x.size(), 3u);
        const double middle = code[0] == 's' ? std::sqrt(q.out.x[1]) : q.out.x[1];
        // The two modes reach it by different sums: a few units in the last place.
        EXPECT_LE(ulps_apart(middle, elastic_q), 8);
      }
  }
}

TEST(UnitsConvert, unconvertible_exponent_prints_and_zeroes_every_output) {
  const std::vector<double> x = {1, 2, 3}, y = {1, 1}, e = {1, 1};
  // An exponent of 0 is passed directly, once for an ordinary input and once for a Q input, so
  // that both paths have to refuse it.
  for (std::int32_t qtype_in : {0, 1}) {
    SCOPED_TRACE(qtype_in);
    clear_remarks();
    std::vector<double> xout(3, nan), yout(2, nan), eout(2, nan);
    EXPECT_EQ(tofspec::units_convert(x, y, e, 1, 0.8, 20, 1, 3, 1, 0.0, 1, 0, qtype_in, 1,
                                     0, 0, xout, yout, eout),
              kernel_failure);
    EXPECT_THAT(remarks(), ElementsAre(tofspec::texts::units_convert::conversion_failed));
    // The arrays start as NaN, so reading 0 proves that the failure wrote over all elements
    // instead of returning early.
    EXPECT_THAT(xout, Each(0.0));
    EXPECT_THAT(yout, Each(0.0));
    EXPECT_THAT(eout, Each(0.0));
  }
}

TEST(UnitsConvert, positions_beyond_the_arrays_fail_without_reading_them) {
  const std::vector<double> x = {1, 2, 3}, y = {1, 1}, e = {1};
  struct Row {
    const char* name;
    std::int32_t imin;
    std::size_t nx, ny;
    std::span<const double> e;
    // Length of the output errors, 2 except in the last row, which asks for 3 errors from two
    // bins.
    std::size_t ne = 2;
  };
  // y and e long enough, but the output signal or errors as long as the
  // boundaries: a last bin would come from a boundary never converted.
  for (const Row r : {Row{"x_too_short", 2, 3, 2, y}, Row{"e_too_short", 1, 3, 2, e},
                      Row{"imin_below_1", 0, 2, 1, y}, Row{"signal_too_long", 1, 3, 3, y},
                      Row{"errors_too_long", 1, 3, 2, y, 3}}) {
    SCOPED_TRACE(r.name);
    clear_remarks();
    std::vector<double> xout(r.nx, nan), yout(r.ny, nan), eout(r.ne, nan);
    EXPECT_EQ(tofspec::units_convert(x, y, r.e, 0, 0.8, 20, r.imin, 3, 2, 1, 1, 0, 0, 1,
                                     0, 0, xout, yout, eout),
              kernel_failure);
    EXPECT_THAT(remarks(), ElementsAre(tofspec::texts::units_convert::conversion_failed));
    EXPECT_THAT(xout, Each(0.0));
  }
}

// Every pair of codes of each mode, on a spectrum made from times that straddle
// the smallest Q, so that both branches have bins to keep.
struct Mode {
  Instrument p;
  std::vector<std::string> codes;
  // First and last time of the sampled spectrum, measured after the flight of the fixed leg in
  // modes 1 and 2 and from zero in mode 0.
  double t_first, t_last;
};

// The elastic entry must stay first, because the zero-angle test takes its codes from modes[0].
// Mode 1 adds codes ending in 2 for its measured leg and mode 2 codes ending in 1; the transfer
// codes and the signed Q codes belong to these two modes.
const Mode modes[] = {
    {elastic, {"t", "v", "tau", "lam", "k", "e", "d", "q", "sq"}, 800, 12000},
    {direct,
     {"t",  "v", "tau", "lam", "k", "e",  "v2", "tau2", "lam2", "k2",
      "e2", "w", "wn",  "thz", "q", "q+", "q-", "sq",   "sq+",  "sq-"},
     800,
     12000},
    {indirect,
     {"t",  "v", "tau", "lam", "k", "e",  "v1", "tau1", "lam1", "k1",
      "e1", "w", "wn",  "thz", "q", "q+", "q-", "sq",   "sq+",  "sq-"},
     3000,
     60000},
    {direct_back,
     {"t",  "v", "tau", "lam", "k", "e",  "v2", "tau2", "lam2", "k2",
      "e2", "w", "wn",  "thz", "q", "q+", "q-", "sq",   "sq+",  "sq-"},
     800,
     12000},
    {indirect_back,
     {"t",  "v", "tau", "lam", "k", "e",  "v1", "tau1", "lam1", "k1",
      "e1", "w", "wn",  "thz", "q", "q+", "q-", "sq",   "sq+",  "sq-"},
     3000,
     60000},
};

// Gives the branch a code selects: -1 with a trailing minus, 1 for the other Q codes, 0 where
// there is no branch to choose. The product for two codes is negative exactly when they lie on
// different branches: "q" with "sq-" gives -1, "t" with "q-" gives 0.
int qtype_sign(std::int32_t mode, const std::string& code) {
  if (mode == 0 || code.find('q') == std::string::npos)
    return 0;
  return code.back() == '-' ? -1 : 1;
}

// Counts of bin j are j (labels), carried by the errors; the signal is random.
Spectrum labelled(std::vector<double> x, std::mt19937& random) {
  // Counts start at 0.1 and not at 0, since the later check scales its tolerance by the counts of
  // the bin.
  std::uniform_real_distribution<double> counts(0.1, 10);
  Spectrum s{std::move(x), {}, {}};
  for (std::size_t j = 0; j + 1 < s.x.size(); ++j) {
    const double width = std::abs(s.x[j + 1] - s.x[j]);
    s.y.push_back(counts(random) / width);
    // Dividing by the width makes the label a count, which a conversion preserves. Bin 7 with a
    // width of 2 carries the error 3.5; if its width becomes 0.5 the error becomes 14, and 14 *
    // 0.5 is 7 again.
    s.e.push_back(static_cast<double>(j + 1) / width);
  }
  return s;
}

// The input bin (from 1) of each output bin, read from the errors' counts.
std::vector<int> labels_of(const Spectrum& s) {
  std::vector<int> labels;
  // Rounding to the nearest integer removes the small error left by the change of widths.
  for (std::size_t i = 0; i < s.e.size(); ++i)
    labels.push_back(
        static_cast<int>(std::lround(s.e[i] * std::abs(s.x[i + 1] - s.x[i]))));
  return labels;
}

// Checks a conversion bin by bin through the labels, so it needs an input made by labelled(). It
// works for outputs in the same order and for reversed ones alike.
void expect_counts_kept(const Spectrum& in, const Converted& c) {
  const std::vector<int> labels = labels_of(c.out);
  double total_in = 0, total_out = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int j = labels[i];
    // Bin j lies between boundaries j and j + 1, so the kept bins run from imin to imax - 1.
    ASSERT_GE(j, c.sizing.imin);
    ASSERT_LT(j, c.sizing.imax);
    if (i > 0) {
      // Neighbouring output bins must come from neighbouring input bins, in either direction.
      ASSERT_EQ(std::abs(j - labels[i - 1]), 1);
    }
    // Labels count from 1: bin j has its signal at index j - 1 and its boundaries at j - 1 and j.
    const double count_in = in.y[j - 1] * std::abs(in.x[j] - in.x[j - 1]);
    const double count_out = c.out.y[i] * std::abs(c.out.x[i + 1] - c.out.x[i]);
    EXPECT_NEAR(count_out, count_in, 1e-11 * count_in);
    total_in += count_in;
    total_out += count_out;
  }
  EXPECT_EQ(labels.size(), static_cast<std::size_t>(c.sizing.imax - c.sizing.imin));
  EXPECT_NEAR(total_out, total_in, 1e-11 * total_in);
}

TEST(UnitsConvert, every_pair_keeps_counts_and_round_trips) {
  // A fixed seed repeats the same signals on each run, so a failure can be reproduced.
  std::mt19937 random(20240601);
  for (const Mode& mode : modes) {
    std::vector<double> times;
    // The comparisons act as factors 0 or 1 and add the flight of the fixed leg that belongs to
    // the mode; mode 0 adds nothing. The 40 times are spaced geometrically from t_first to t_last.
    for (int i = 0; i < 40; ++i)
      times.push_back(t1(mode.p) * (mode.p.emode == 1) +
                      t2(mode.p) * (mode.p.emode == 2) +
                      mode.t_first * std::pow(mode.t_last / mode.t_first, i / 39.0));
    for (const std::string& u : mode.codes) {
      const Converted from_time = convert("t", flat(times), u, mode.p);
      ASSERT_EQ(from_time.status, 0) << u;
      // The input in unit u is itself a conversion from time, which makes its boundaries ascending
      // and valid for u. For a Q code it already holds the bins of one branch.
      const Spectrum in = labelled(from_time.out.x, random);
      for (const std::string& v : mode.codes) {
        SCOPED_TRACE(std::to_string(mode.p.emode) + " " + u + " -> " + v);
        const Converted there = convert(u, in, v, mode.p);
        // Codes on opposite branches share no bins, so the request must fail with its own message,
        // and there is nothing to convert back.
        if (qtype_sign(mode.p.emode, u) * qtype_sign(mode.p.emode, v) < 0) {
          EXPECT_EQ(there.sizing.status, kernel_failure);
          EXPECT_THAT(there.printed, ElementsAre(exclusive_line));
          continue;
        }
        ASSERT_EQ(there.sizing.status, 0);
        ASSERT_EQ(there.status, 0);
        EXPECT_TRUE(there.printed.empty());
        EXPECT_GE(there.out.x.size(), 5u);
        expect_counts_kept(in, there);

        const Converted back = convert(v, there.out, u, mode.p);
        ASSERT_EQ(back.status, 0);
        ASSERT_GE(back.out.x.size(), 3u);
        // The way back may keep fewer bins than the input had. The labels have survived both
        // conversions and tell which original bin each result has to be compared with.
        const std::vector<int> labels = labels_of(back.out);
        double magnitude = 0;
        for (double value : in.x)
          magnitude = std::max(magnitude, std::abs(value));
        for (std::size_t i = 0; i < labels.size(); ++i) {
          const auto j = static_cast<std::size_t>(labels[i]);
          ASSERT_TRUE(j >= 1 && j < in.x.size()) << j;
          // Both spectra ascend, so the lower and upper boundary of the result match those of
          // input bin j, at indices j - 1 and j.
          EXPECT_NEAR(back.out.x[i], in.x[j - 1], 1e-12 * magnitude);
          EXPECT_NEAR(back.out.x[i + 1], in.x[j], 1e-12 * magnitude);
        }
      }
    }
  }
}

TEST(UnitsGetLenArr, elastic_pairs_at_zero_angle_fail_only_where_the_sine_is_needed) {
  const Instrument p{0, 0, 10, 4, 0, 20};
  const std::vector<std::string> with_sine = {"d", "q", "sq"};
  const auto has_sine = [&](const std::string& code) {
    return std::find(with_sine.begin(), with_sine.end(), code) != with_sine.end();
  };
  const std::vector<double> x = {1, 2, 3, 4};
  for (const std::string& u : modes[0].codes)
    for (const std::string& v : modes[0].codes) {
      SCOPED_TRACE(u + " -> " + v);
      clear_remarks();
      const Sizing s = size(u, x, v, p);
      // d, q and sq all carry the sine of half the angle as a factor. It cancels between two of
      // them and is absent from pairs without them, so a sine of 0 matters for mixed pairs: "d" to
      // "q" works, "t" to "d" does not.
      if (has_sine(u) != has_sine(v)) {
        EXPECT_EQ(s.status, kernel_failure);
        EXPECT_THAT(remarks(), ElementsAre(parameters_line));
      } else {
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(remarks().empty());
      }
    }
}

TEST(AxisconvPasses, negative_counts_are_empty_and_the_status_is_stored) {
  // IERR starts at 17 so that a 0 afterwards shows that the pass stored its status.
  std::int32_t IERR = 17, imin = 0, imax = 0, sign_in = 0, qtype_in = 0, sign_out = 0,
               qtype_out = 0;
  double scale = 0, expo = 0, offset_in = 0, offset_out = 0;
  const double x[] = {1};
  // A count of -3 has to behave like an empty array. The codes are padded with blanks and equal,
  // so this is the case of the same code without boundaries, giving imin 1 and imax 0.
  tofspec::axisconv_get_len_arr(IERR, "t         ", -3, x, "t         ", 0, 0, 10, 4, 0.8,
                                20, imin, imax, scale, expo, sign_in, offset_in, qtype_in,
                                sign_out, offset_out, qtype_out);
  EXPECT_EQ(IERR, 0);
  EXPECT_EQ(imin, 1);
  EXPECT_EQ(imax, 0);
  IERR = 17;
  // With an output length of 0 the null output pointers must be accepted.
  tofspec::axisconv_convert(IERR, -3, x, x, x, 0, 0.8, 20, imin, imax, scale, expo,
                            sign_in, offset_in, qtype_in, sign_out, offset_out, qtype_out,
                            0, nullptr, nullptr, nullptr);
  EXPECT_EQ(IERR, 0);
  clear_remarks();
  // One boundary makes no bin, so different codes fail on the range, and the pass has to store
  // that failure over the 0 left by the previous call.
  tofspec::axisconv_get_len_arr(IERR, "t", 1, x, "e", 0, 0, 10, 4, 0.8, 20, imin, imax,
                                scale, expo, sign_in, offset_in, qtype_in, sign_out,
                                offset_out, qtype_out);
  EXPECT_EQ(IERR, kernel_failure);
  EXPECT_THAT(remarks(), ElementsAre(range_line));
}

TEST(AxisconvPasses, convert_gives_the_arrays_their_lengths) {
  const double x[] = {100, 200, 400, 800}, y[] = {1, 2, 3}, e[] = {4, 5, 6};
  std::int32_t IERR = 17, imin = 0, imax = 0, sign_in = 0, qtype_in = 0, sign_out = 0,
               qtype_out = 0;
  double scale = 0, expo = 0, offset_in = 0, offset_out = 0;
  tofspec::axisconv_get_len_arr(IERR, "t", 4, x, "lam", 0, 3, 10, 4, 0.8, 20, imin, imax,
                                scale, expo, sign_in, offset_in, qtype_in, sign_out,
                                offset_out, qtype_out);
  ASSERT_EQ(IERR, 0);
  // All four times are above the offset of 3, so four boundaries and three bins are kept. The pass
  // receives just the boundary count, 4, and has to derive the lengths of signal and errors from
  // it.
  std::vector<double> xout(4), yout(3), eout(3);
  tofspec::axisconv_convert(IERR, 4, x, y, e, 0, 0.8, 20, imin, imax, scale, expo,
                            sign_in, offset_in, qtype_in, sign_out, offset_out, qtype_out,
                            4, xout.data(), yout.data(), eout.data());
  EXPECT_EQ(IERR, 0);
  const Converted c =
      convert("t", {{100, 200, 400, 800}, {1, 2, 3}, {4, 5, 6}}, "lam", elastic);
  // Compares exactly, because both routes are expected to do the same arithmetic on the same
  // numbers.
  EXPECT_EQ(xout, c.out.x);
  EXPECT_EQ(yout, c.out.y);
  EXPECT_EQ(eout, c.out.e);
}

} // namespace
