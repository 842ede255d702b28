/*
 * Keeps at most one failure per frame. The length and value checks build their message in a local
 * buffer and pass it to fail, which copies it into text_ and composes identifier_. They share
 * failed_, which nothing here clears, so the first failure is the one reported and the accessors
 * then answer zero, null or an empty span. Length checks belong before value checks, because
 * numbers reads as many elements as it is asked to without comparing that with the input's size.
 * Outputs go through the virtual make_output, so the derived frame decides where they live.
 */
#include "frame.h"

#include "../host_texts.h"
#include "../line.h"

#include "base/first_nan.h"
#include "base/first_not_ascending.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tofspec::host {

namespace {

// The last part of the identifier; a switch, so that the compiler finds a
// reason without a name (-Wswitch) and no name can stand at another's place.
constexpr std::string_view why_name(Why why) {
  switch (why) {
  case Why::nargin:
    return "nargin";
  case Why::nargout:
    return "nargout";
  case Why::notNumeric:
    return "notNumeric";
  case Why::notChar:
    return "notChar";
  case Why::notDouble:
    return "notDouble";
  case Why::tooManyRows:
    return "tooManyRows";
  case Why::notColumn:
    return "notColumn";
  case Why::tooShort:
    return "tooShort";
  case Why::notMatched:
    return "notMatched";
  case Why::notAscending:
    return "notAscending";
  case Why::notFinite:
    return "notFinite";
  case Why::options:
    return "options";
  case Why::status:
    return "status";
  case Why::internal:
    return "internal";
  case Why::vectorWidth:
    return "vectorWidth";
  case Why::threads:
    return "threads";
  }
  // Reached only by a value that matches no enumerator; a new enumerator needs its own case above.
  return "internal";
}

} // namespace

// Takes the identifier whole, where fail composes it from module_ and the reason. Both views are
// copied, so they need to live only until the return.
void Frame::fail_as(std::string_view identifier, std::string_view text) {
  if (failed_)
    return;
  failed_ = true;
  Line(text_) << text;
  Line(identifier_) << identifier;
}

void Frame::fail(Why why, const char* text) {
  if (failed_)
    return;
  failed_ = true;
  Line(text_) << text;
  Line(identifier_) << "tofspec:" << module_ << ":" << why_name(why);
}

void Frame::not_text(int k) {
  std::array<char, message_capacity> message;
  Line(message) << texts::frame::input << k << texts::frame::not_char;
  fail(Why::notChar, message.data());
}

// With bit k of exact_ set and one column, too few rows also end as notMatched, not tooShort: 10
// needed and 11 or 9 present both fail here.
void Frame::at_least(int k, std::int64_t n) {
  if (failed_)
    return;
  // Clamped before the cast to unsigned below, where -1 would turn into a huge count that no input
  // could meet.
  const std::int64_t needed = std::max<std::int64_t>(n, 0);
  std::array<char, message_capacity> message;
  // A spectrum of a matrix has exactly the rows its module reads: more would
  // be a mismatch of shapes that silently drops data.
  if ((exact_ >> k & 1U) != 0 && input(k).columns == 1 &&
      static_cast<std::uint64_t>(needed) != input(k).rows) {
    Line(message) << texts::frame::input << k << texts::frame::must_have << needed
                  << texts::frame::rows_it_has << static_cast<std::int64_t>(input(k).rows)
                  << texts::frame::close;
    fail(Why::notMatched, message.data());
    return;
  }
  // Counts elements over all columns, so a 3-by-3 input satisfies a need of 8.
  if (static_cast<std::uint64_t>(needed) <= input(k).elements())
    return;
  Line(message) << texts::frame::input << k << texts::frame::at_least << needed
                << texts::frame::elements;
  fail(Why::tooShort, message.data());
}

void Frame::exactly(int k, std::int64_t n) {
  if (failed_)
    return;
  const std::int64_t needed = std::max<std::int64_t>(n, 0);
  const std::size_t has = input(k).elements();
  if (static_cast<std::uint64_t>(needed) == has)
    return;
  std::array<char, message_capacity> message;
  Line(message) << texts::frame::input << k << texts::frame::must_have << needed
                << texts::frame::elements_it_has << static_cast<std::int64_t>(has)
                << texts::frame::close;
  fail(Why::notMatched, message.data());
}

void Frame::ascending(int k) {
  if (failed_ || input(k).checked)
    return;
  const std::span<const double> x(input(k).data, input(k).rows);
  const std::size_t i = first_not_ascending(x);
  // An index equal to the size means that no element broke the order; an input without rows passes
  // this way too. The bit set here is what values_checked reports.
  if (i == x.size()) {
    values_checked_ |= 1U << k;
    return;
  }
  // Positions from 1: element i + 1 is NaN or below element i.
  const auto position = static_cast<std::int64_t>(i) + 1;
  std::array<char, message_capacity> message;
  // Index 2 gives position 3: "element 3 is NaN or below element 2".
  Line(message) << texts::frame::input << k << texts::frame::ascending_element << position
                << texts::frame::nan_or_below << position - 1 << texts::frame::close;
  fail(Why::notAscending, message.data());
}

void Frame::numbers(int k, std::int64_t n) {
  if (failed_ || input(k).checked)
    return;
  // The caller must have established that input k holds this many elements. A count of 0 passes
  // without reading any.
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
  const std::span<const double> x(input(k).data, count);
  const std::size_t nan = first_nan(x);
  if (nan == x.size()) {
    values_checked_ |= 1U << k;
    return;
  }
  std::array<char, message_capacity> message;
  // One requested element is treated as a scalar parameter, so its message gives no position.
  if (count == 1)
    Line(message) << texts::frame::input << k << texts::frame::not_a_number;
  else
    Line(message) << texts::frame::input << k << texts::frame::nan_element
                  << static_cast<std::int64_t>(nan) + 1 << texts::frame::is_nan;
  fail(Why::notFinite, message.data());
}

void Frame::stop_if(bool condition, const char* prefix, std::int32_t IERR,
                    StatusField field) {
  if (failed_ || !condition)
    return;
  // The message is a temporary that lasts until fail returns, which is long enough because fail
  // copies it. It is built only once the condition holds.
  fail(Why::status, status_message(prefix, IERR, field).data());
}

std::int32_t Frame::rows(int k) const {
  if (failed_)
    return 0;
  return static_cast<std::int32_t>(input(k).rows);
}

std::size_t Frame::elements(int k) const {
  if (failed_)
    return 0;
  return input(k).elements();
}

const double* Frame::data(int k) const {
  if (failed_)
    return nullptr;
  return input(k).data;
}

std::span<double> Frame::output(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  // Negative rows become 0 before the conversion to size_t, which would otherwise wrap them to an
  // enormous size.
  return make_output(slot, static_cast<std::size_t>(std::max<std::int32_t>(rows, 0)),
                     true);
}

std::span<double> Frame::output_uninit(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  return make_output(slot, static_cast<std::size_t>(std::max<std::int32_t>(rows, 0)),
                     false);
}

} // namespace tofspec::host
