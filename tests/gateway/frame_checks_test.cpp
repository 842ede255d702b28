// The frame's length, order and number checks of each module, and the sizes of
// what a good call returns, on the stand-in host: a build without Octave (the
// thread-sanitizer one) checks them too.

#include "loaded_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace {

using testhost::Kind;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// An input as typed: a column of values, an r-by-c array of them, or a text.
struct In {
  std::vector<double> values;
  std::size_t rows = 0, columns = 1;
  const char* text = nullptr;
  In(std::initializer_list<double> v) : values(v), rows(v.size()) {}
  In(std::vector<double> v) : values(std::move(v)), rows(values.size()) {}
  In(std::size_t r, std::size_t c, std::vector<double> v = {})
      : values(v.empty() ? std::vector<double>(r * c, 1.0) : std::move(v)), rows(r),
        columns(c) {}
  explicit In(const char* t) : text(t) {}
  testhost::Array make() const {
    if (text != nullptr)
      return testhost::text(text);
    return testhost::make(Kind::real_double, rows, columns, values);
  }
};

std::vector<double> range(double from, double to) {
  std::vector<double> v;
  for (double x = from; from <= to ? x <= to : x >= to; x += from <= to ? 1 : -1)
    v.push_back(x);
  return v;
}
std::vector<double> ones(std::size_t n) {
  return std::vector<double>(n, 1.0);
}

struct Case {
  const char* module;
  int nlhs;
  std::vector<In> inputs;
  std::string text;              // "" for a normal return
  std::string why;               // the identifier's last part
  std::vector<std::size_t> rows; // of each output, on a normal return
};

const std::string asc1 = "Input #1 must be in ascending order (element ";

const Case cases[] = {
    // Lengths other than those read.
    {"gridcopy",
     2,
     {range(0, 3), {1, 2, 3, 4}, ones(3), range(0, 3)},
     "Input #2 must have 3 elements (it has 4).",
     "notMatched",
     {}},
    {"gridlay",
     3,
     {range(0, 3), ones(3), ones(4), {0, 1, 3}},
     "Input #3 must have 3 elements (it has 4).",
     "notMatched",
     {}},
    {"axisconv",
     3,
     {{1000, 2000, 3000},
      ones(2),
      In(2, 2),
      In("t"),
      {0},
      {0},
      {10},
      {4},
      {0.5},
      {0},
      In("lam")},
     "Input #3 must have 2 elements (it has 4).",
     "notMatched",
     {}},
    {"binmerge",
     3,
     {range(0, 5), ones(5), ones(6), {0}, {2}, {5}},
     "Input #3 must have 5 elements (it has 6).",
     "notMatched",
     {}},
    {"areasum",
     2,
     {range(0, 4), ones(4), ones(5), {0}, {3}},
     "Input #3 must have 4 elements (it has 5).",
     "notMatched",
     {}},
    {"gradone",
     2,
     {range(1, 11), {1, 4, 9}, ones(3)},
     "Input #1 must have 4 elements (it has 11).",
     "notMatched",
     {}},
    // An x of three columns beside one spectrum is x for three.
    {"gradtwo",
     2,
     {In(2, 3), {1, 4, 9}, ones(3)},
     "Input #1 must have 1 column (it has 3); for 3 spectra, give y and e 3 columns.",
     "notMatched",
     {}},
    {"deglitch",
     2,
     {range(1, 11), ones(4), ones(4), {0, 1, 0, 0}, {0, 50}},
     "Input #1 must have 5 elements (it has 11).",
     "notMatched",
     {}},
    // The "at least" check fires first where both would.
    {"gridcopy",
     2,
     {range(0, 3), {1}, ones(3), range(0, 3)},
     "Input #2 must have at least 3 elements.",
     "tooShort",
     {}},
    // Abscissae out of order, NaN among them.
    {"gridcopy",
     2,
     {{0, nan, 2, 3}, ones(3), ones(3), range(0, 3)},
     asc1 + "2 is NaN or below element 1).",
     "notAscending",
     {}},
    {"gridcopy",
     2,
     {range(0, 3), ones(3), ones(3), {0, 2, 1, 3}},
     "Input #4 must be in ascending order (element 3 is NaN or below element 2).",
     "notAscending",
     {}},
    {"gridlay",
     3,
     {{nan, 1, 2}, ones(2), ones(2), {0, 1, 2}},
     asc1 + "1 is NaN or below element 0).",
     "notAscending",
     {}},
    {"binmerge",
     3,
     {range(5, 0), ones(5), ones(5), {0}, {2}, {5}},
     asc1 + "2 is NaN or below element 1).",
     "notAscending",
     {}},
    {"areasum",
     2,
     {range(10, 0), ones(10), ones(10), {2}, {5}},
     asc1 + "2 is NaN or below element 1).",
     "notAscending",
     {}},
    {"axisconv",
     3,
     {{2000, 1000, -500, -1000},
      ones(3),
      ones(3),
      In("t"),
      {0},
      {0},
      {10},
      {4},
      {0.5},
      {0},
      In("lam")},
     asc1 + "2 is NaN or below element 1).",
     "notAscending",
     {}},
    // Numbers where a number is meant.
    {"binmerge",
     3,
     {range(0, 10), ones(10), ones(10), {nan}, {2}, {10}},
     "Input #4 must be a number (it is NaN).",
     "notFinite",
     {}},
    {"areasum",
     2,
     {range(0, 4), ones(4), ones(4), {}, {nan}},
     "Input #5 must be a number (it is NaN).",
     "notFinite",
     {}},
    {"gradone",
     2,
     {{1, nan, 3}, ones(3), ones(3)},
     "Input #1 must hold no NaN (element 2 is NaN).",
     "notFinite",
     {}},
    {"deglitch",
     2,
     {{1, 2, 3, nan}, ones(4), ones(4), {0, 1, 0, 0}, {0, 50}},
     "Input #1 must hold no NaN (element 4 is NaN).",
     "notFinite",
     {}},
    // What passes, and the sizes it returns: repeated and infinite boundaries,
    // descending x of the derivatives and of the same unit in and out.
    {"gridcopy", 2, {{0, 1, 1, 2}, ones(3), ones(3), {-inf, 0, 2, inf}}, "", "", {3, 3}},
    {"gridlay", 3, {range(0, 4), ones(4), ones(4), {0, 2, 4}}, "", "", {3, 2, 2}},
    {"binmerge", 3, {range(0, 5), ones(5), ones(5), {0}, {2}, {5}}, "", "", {3, 2, 2}},
    {"areasum", 2, {{0, 1, 1, 4}, ones(3), ones(3), {0.5}, {}}, "", "", {1, 1}},
    {"gradone", 2, {range(3, 1), {9, 4, 1}, ones(3)}, "", "", {3, 3}},
    {"gradtwo", 2, {range(0, 3), {9, 4, 1}, ones(3)}, "", "", {3, 3}},
    {"axisconv",
     3,
     {{3, 1, nan}, ones(2), ones(2), In("t"), {0}, {0}, {10}, {4}, {0.5}, {0}, In("t")},
     "",
     "",
     {3, 2, 2}},
    {"deglitch",
     2,
     {range(4, 1), ones(4), ones(4), {0, 1, 0, 0}, {0, 50}},
     "",
     "",
     {4, 4}},
    // An empty y gives two empty outputs beside any x of no elements, and an e of
    // another length than y is refused there too.
    {"gradone", 2, {In(1, 0), In(0, 1), In(0, 1)}, "", "", {0, 0}},
    {"gradtwo", 2, {In(3, 0), In(0, 1), In(0, 1)}, "", "", {0, 0}},
    {"gradtwo", 2, {In(1, 0), In(0, 1), In(1, 0)}, "", "", {0, 0}},
    {"gradone",
     2,
     {In(3, 0), In(0, 1), ones(2)},
     "Input #3 must have 0 elements (it has 2).",
     "notMatched",
     {}},
};

TEST(FrameChecks, each_module_refuses_what_would_give_a_wrong_answer) {
  for (const Case& c : cases) {
    const auto& names = gateway_testing::module_names();
    if (std::find(names.begin(), names.end(), c.module) == names.end())
      continue;
    SCOPED_TRACE(std::string(c.module) + ": " + c.text);
    std::vector<testhost::Array> arrays;
    std::vector<const mxArray*> inputs;
    for (const In& in : c.inputs)
      arrays.push_back(in.make());
    for (const auto& a : arrays)
      inputs.push_back(a.get());
    const testhost::Result r =
        testhost::call(gateway_testing::load(c.module).entry, c.nlhs, inputs);
    EXPECT_TRUE(r.findings.empty());
    EXPECT_EQ(r.raised, !c.text.empty());
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.identifier,
              c.text.empty() ? "" : std::string("tofspec:") + c.module + ":" + c.why);
    EXPECT_EQ(r.printed, "");
    if (!r.raised) {
      ASSERT_EQ(r.outputs.size(), c.rows.size());
      for (std::size_t k = 0; k < c.rows.size(); ++k) {
        EXPECT_EQ(mxGetM(r.outputs[k].get()), c.rows[k]) << "output " << k;
        EXPECT_EQ(mxGetN(r.outputs[k].get()), 1u) << "output " << k;
      }
    }
  }
}

} // namespace
