// What every module must do with any call, run for each module of the build on
// the stand-in host: the argument texts in their order, and for a few thousand
// decoded calls no changed input, no stray array, no unknown text.

#include "../../host/host_texts.h"
#include "decode.h"
#include "loaded_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using gateway_testing::LoadedModule;
using testhost::Kind;

class AnyModule : public ::testing::TestWithParam<std::string> {
protected:
  const LoadedModule& module() { return gateway_testing::load(GetParam()); }
  const testhost::ModuleTexts& texts() { return module().texts; }

  // A call that passes the count and class checks: a real double column for
  // every numeric input (a scalar where one value is read), a unit-like text
  // for every character input.
  std::vector<testhost::Array> plain_inputs(int n) {
    std::vector<testhost::Array> out;
    for (int k = 1; k <= n; ++k)
      out.push_back(texts().is_char_input(k) ? testhost::text("t")
                    : one_value(k)           ? testhost::column({1})
                                             : testhost::column({1, 2, 3, 4, 5}));
    return out;
  }
  bool one_value(int k) { return texts().is_parameter(k) || texts().is_shared_value(k); }
  std::string not_column(int k) {
    return "Input #" + std::to_string(k) +
           " must be a column vector (it is 1-by-5): pass " + texts().input_name(k) +
           "(:).";
  }

  testhost::Result call(int nlhs, const std::vector<testhost::Array>& inputs) {
    std::vector<const mxArray*> p;
    for (const auto& a : inputs)
      p.push_back(a.get());
    testhost::Result r = testhost::call(module().entry, nlhs, p);
    for (const std::string& f : r.findings)
      ADD_FAILURE() << GetParam() << ": " << f;
    return r;
  }

  void expect_error(const testhost::Result& r, const std::string& text,
                    const std::string& why) {
    EXPECT_TRUE(r.raised);
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.identifier, "tofspec:" + GetParam() + ":" + why);
    EXPECT_EQ(r.printed, "");
  }

  void SetUp() override {
    ASSERT_GE(texts().inputs, 0)
        << "add the texts of " << GetParam() << " to tests/fuzz/modules.txt";
  }
};

TEST_P(AnyModule, every_other_input_count_gives_the_usage_text) {
  for (int n = 0; n <= 12; ++n) {
    if (n == texts().inputs)
      continue;
    SCOPED_TRACE(n);
    expect_error(call(texts().outputs, plain_inputs(n)), texts().usage, "nargin");
  }
}

TEST_P(AnyModule, every_other_output_count_gives_the_outputs_text) {
  for (int nlhs = 0; nlhs <= 5; ++nlhs) {
    if (nlhs == texts().outputs)
      continue;
    SCOPED_TRACE(nlhs);
    expect_error(call(nlhs, plain_inputs(texts().inputs)), texts().outputs_text,
                 "nargout");
  }
}

TEST_P(AnyModule, an_input_of_another_class_is_named_by_its_position) {
  const double v[] = {1, 2, 3, 4};
  for (int k = 1; k <= texts().inputs; ++k) {
    for (int c = 0; c < testhost::kind_count; ++c) {
      const auto kind = static_cast<Kind>(c);
      SCOPED_TRACE("input " + std::to_string(k) + " as " + testhost::kind_name(kind));
      const std::string at = tofspec::texts::frame::input + std::to_string(k);
      auto inputs = plain_inputs(texts().inputs);
      inputs[static_cast<std::size_t>(k - 1)] = testhost::make(kind, 4, 1, v);
      const testhost::Result r = call(texts().outputs, inputs);
      if (texts().is_char_input(k)) {
        if (kind != Kind::text)
          expect_error(r, at + tofspec::texts::frame::not_char, "notChar");
      } else if (kind == Kind::text || kind == Kind::logical || kind == Kind::cell ||
                 kind == Kind::structure) {
        expect_error(r, at + tofspec::texts::frame::not_numeric, "notNumeric");
      } else if (kind != Kind::real_double) {
        expect_error(r, at + tofspec::texts::frame::not_double, "notDouble");
      }
    }
  }
}

TEST_P(AnyModule, only_the_first_failing_input_is_named) {
  auto inputs = plain_inputs(texts().inputs);
  const double v[] = {1};
  const int last = texts().inputs;
  inputs.back() =
      testhost::make(texts().is_char_input(last) ? Kind::cell : Kind::single, 1, 1, v);
  inputs.front() = testhost::make(Kind::cell, 1, 1, v);
  expect_error(call(texts().outputs, inputs), "Input #1 is not a numeric array.",
               "notNumeric");
  // A class failure waits until every input has passed its kind check.
  inputs.front() = testhost::make(Kind::single, 1, 1, v);
  inputs.back() = testhost::make(Kind::cell, 1, 1, v);
  expect_error(call(texts().outputs, inputs),
               tofspec::texts::frame::input + std::to_string(last) +
                   (texts().is_char_input(last) ? tofspec::texts::frame::not_char
                                                : tofspec::texts::frame::not_numeric),
               texts().is_char_input(last) ? "notChar" : "notNumeric");
}

TEST_P(AnyModule, more_rows_than_a_32_bit_length_are_refused) {
  for (int k = 1; k <= texts().inputs; ++k) {
    if (texts().is_char_input(k))
      continue;
    SCOPED_TRACE(k);
    auto inputs = plain_inputs(texts().inputs);
    // No elements, so nothing is allocated; only the row count is huge.
    inputs[static_cast<std::size_t>(k - 1)] =
        testhost::make(Kind::real_double, std::size_t{1} << 31, 0, {});
    expect_error(call(texts().outputs, inputs),
                 tofspec::texts::frame::input + std::to_string(k) +
                     tofspec::texts::frame::too_many_rows,
                 "tooManyRows");
    // One row fewer fits the row check; where the row count is read, the length
    // check then refuses the empty input (an empty limit of areasum is none).
    // An r-by-0 y is no spectrum at all, which e then does not match.
    inputs[static_cast<std::size_t>(k - 1)] =
        testhost::make(Kind::real_double, (std::size_t{1} << 31) - 1, 0, {});
    const testhost::Result fits = call(texts().outputs, inputs);
    if (k == 2) {
      EXPECT_EQ(fits.identifier, "tofspec:" + GetParam() + ":notMatched");
    } else if (texts().is_column_input(k)) {
      EXPECT_EQ(fits.identifier, "tofspec:" + GetParam() + ":tooShort");
    }
    EXPECT_NE(fits.identifier, "tofspec:" + GetParam() + ":tooManyRows");
  }
}

TEST_P(AnyModule, a_row_is_refused_only_where_a_row_count_is_read) {
  const double v[] = {1, 2, 3, 4, 5};
  ASSERT_FALSE(texts().columns.empty());
  const testhost::Result plain = call(texts().outputs, plain_inputs(texts().inputs));
  for (int k = 1; k <= texts().inputs; ++k) {
    if (texts().is_char_input(k))
      continue;
    SCOPED_TRACE(k);
    auto inputs = plain_inputs(texts().inputs);
    auto& at = inputs[static_cast<std::size_t>(k - 1)];
    at = testhost::make(Kind::real_double, 1, 5, v);
    const testhost::Result row = call(texts().outputs, inputs);
    if (texts().is_column_input(k)) {
      expect_error(row, not_column(k), "notColumn");
    } else if (texts().is_parameter(k) || texts().is_shared_value(k)) {
      // Five values where one spectrum reads one: meant for spectra it lacks.
      EXPECT_EQ(row.identifier, "tofspec:" + GetParam() + ":notMatched") << row.text;
    } else {
      // Only its elements are read: the same elements give the same result.
      EXPECT_TRUE(fuzzing::same_result(row, plain)) << row.text;
    }
    // A scalar or a 1-by-0 array has as many elements as rows.
    for (const std::size_t n : {std::size_t{1}, std::size_t{0}}) {
      at = testhost::make(Kind::real_double, 1, n, v);
      EXPECT_NE(call(texts().outputs, inputs).identifier,
                "tofspec:" + GetParam() + ":notColumn")
          << "1-by-" << n;
    }
  }
}

TEST_P(AnyModule, rows_are_checked_after_classes_and_before_lengths) {
  const double v[] = {1, 2, 3, 4, 5};
  const int first = texts().columns.front(), last = texts().columns.back();
  int last_numeric = texts().inputs;
  while (texts().is_char_input(last_numeric))
    --last_numeric;
  // The plain call with input j replaced by a and input k by b.
  const auto with = [&](int j, testhost::Array a, int k, testhost::Array b) {
    auto inputs = plain_inputs(texts().inputs);
    inputs[static_cast<std::size_t>(j - 1)] = std::move(a);
    inputs[static_cast<std::size_t>(k - 1)] = std::move(b);
    return call(texts().outputs, inputs);
  };
  const auto row = [&] { return testhost::make(Kind::real_double, 1, 5, v); };
  const std::string at_last = "Input #" + std::to_string(last_numeric);
  expect_error(with(first, row(), last_numeric, testhost::make(Kind::single, 5, 1, v)),
               at_last + " must be a real double array.", "notDouble");
  expect_error(with(first, row(), last_numeric,
                    testhost::make(Kind::real_double, std::size_t{1} << 31, 0, {})),
               at_last + " has too many rows.", "tooManyRows");
  expect_error(with(first, row(), last, row()), not_column(first), "notColumn");
  // Input 3 (e) is read for a length, and an empty one is too short for it.
  expect_error(with(last, row(), 3, testhost::make(Kind::real_double, 0, 0, {})),
               not_column(last), "notColumn");
}

TEST_P(AnyModule, decoded_calls_break_no_rule) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 96);
  int returned = 0;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(byte(random));
    const fuzzing::Call c = fuzzing::decode(bytes, texts());
    testhost::Result r;
    const std::string broken = fuzzing::check_call(module().entry, texts(), c, &r);
    ASSERT_EQ(broken, "") << c.describe();
    returned += !r.raised;
  }
  RecordProperty("returned_normally", returned);
}

TEST_P(AnyModule, every_array_of_a_call_is_gone_after_it) {
  const std::int64_t before = testhost::live_arrays();
  {
    auto inputs = plain_inputs(texts().inputs);
    for (int nlhs = 0; nlhs <= 4; ++nlhs)
      call(nlhs, inputs);
  }
  EXPECT_EQ(testhost::live_arrays(), before);
}

INSTANTIATE_TEST_SUITE_P(Modules, AnyModule,
                         ::testing::ValuesIn(gateway_testing::module_names()),
                         [](const auto& param) { return param.param; });

} // namespace
