#include "frame.h"

#include "../access.h"
#include "../host_texts.h"
#include "../line.h"

#include "base/first_nan.h"
#include "base/first_not_ascending.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tofspec::host {

namespace {

constexpr std::string_view why_names[] = {
    "nargin",    "nargout",  "notNumeric",  "notChar",      "notDouble", "tooManyRows",
    "notColumn", "tooShort", "notMatched",  "notAscending", "notFinite", "options",
    "status",    "internal", "vectorWidth", "threads"};

} // namespace

Frame::Frame(const char* module, Call& call)
    : module_(module), call_(&call), nlhs_(access::output_count(call)),
      nrhs_(access::input_count(call)) {
  // No module takes more inputs than the frame keeps; a call with more fails
  // its count check before any is looked at.
  for (int k = 1; k <= std::min(nrhs_, most_inputs); ++k) {
    Input& in = inputs_[static_cast<std::size_t>(k - 1)];
    in.numeric = access::is_numeric(call, k);
    in.real_double = in.numeric && access::is_real_double(call, k);
    in.rows = access::rows(call, k);
    in.columns = access::columns(call, k);
    in.data = in.real_double ? access::data(call, k) : nullptr;
  }
}

Frame::Frame(const Frame& call, std::span<const Input> views, OutputSink& sink,
             unsigned exact, const OutputRows* sized)
    : module_(call.module_), call_(nullptr), nlhs_(call.nlhs_), nrhs_(call.nrhs_),
      sink_(&sink), exact_(exact), sized_(sized), text_inputs_(call.text_inputs_),
      kept_texts_(call.kept_texts_) {
  std::copy_n(views.begin(), std::min<std::size_t>(views.size(), inputs_.size()),
              inputs_.begin());
}

void Frame::fail_as(std::string_view identifier, std::string_view text) {
  if (failed_)
    return;
  failed_ = true;
  Line(text_) << text;
  Line(identifier_) << identifier;
}

void Frame::keep_texts() {
  for (int k = 1; k <= std::min(nrhs_, most_inputs) && !failed_; ++k)
    if (is_text_input(k))
      text(k, texts_[static_cast<std::size_t>(k - 1)]);
}

void Frame::fail(Why why, const char* text) {
  if (failed_)
    return;
  failed_ = true;
  Line(text_) << text;
  Line(identifier_) << "tofspec:" << module_ << ":"
                    << why_names[static_cast<std::size_t>(why)];
}

void Frame::counts(int n_in, const char* usage, int n_out, const char* outputs) {
  if (failed_)
    return;
  if (nrhs_ != n_in)
    fail(Why::nargin, usage);
  else if (nlhs_ != n_out)
    fail(Why::nargout, outputs);
}

void Frame::inputs(std::initializer_list<int> text_inputs) {
  if (failed_)
    return;
  for (int k : text_inputs)
    if (k >= 1 && k < most_inputs)
      text_inputs_ |= 1U << k;
  const auto is_text = [&](int k) { return is_text_input(k); };
  // Asking a host for a class by name costs a text comparison: only texts ask.
  for (int k = 1; k <= std::min(nrhs_, most_inputs); ++k) {
    if (!is_text(k))
      continue;
    Input& in = inputs_[static_cast<std::size_t>(k - 1)];
    in.characters = access::is_char(*call_, k);
    in.string_scalar = !in.characters && access::is_string_scalar(*call_, k);
  }
  std::array<char, message_capacity> message;
  for (int k = 1; k <= nrhs_ && !failed_; ++k) {
    if (is_text(k) && !input(k).characters && !input(k).string_scalar) {
      not_text(k);
    } else if (!is_text(k) && !input(k).numeric) {
      Line(message) << texts::frame::input << k << texts::frame::not_numeric;
      fail(Why::notNumeric, message.data());
    }
  }
  // Data of another class read as doubles would run past its end or lose its
  // imaginary part.
  for (int k = 1; k <= nrhs_ && !failed_; ++k) {
    if (!is_text(k) && !input(k).real_double) {
      Line(message) << texts::frame::input << k << texts::frame::not_double;
      fail(Why::notDouble, message.data());
    }
  }
  // Lengths travel as 32-bit counts; more rows would be silently truncated.
  for (int k = 1; k <= nrhs_ && !failed_; ++k) {
    if (input(k).rows >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      Line(message) << texts::frame::input << k << texts::frame::too_many_rows;
      fail(Why::tooManyRows, message.data());
    }
  }
}

void Frame::columns(std::initializer_list<Named> row_counted) {
  if (failed_)
    return;
  std::array<char, message_capacity> message;
  for (const auto [k, name] : row_counted) {
    if (input(k).rows == 1 && input(k).columns > 1) {
      // Its size as the caller sees it: a 1-by-1-by-11 array has 11 columns.
      // (Only the call's own frame checks columns, on the host's thread.)
      std::array<std::int64_t, 8> dims{};
      const std::size_t n_dims = access::dimensions(*call_, k, dims);
      Line line(message);
      line << texts::frame::input << k << texts::frame::not_column;
      for (std::size_t d = 0; d < n_dims; ++d)
        (d == 0 ? line : line << texts::frame::by) << dims[d];
      line << texts::frame::pass << name << texts::frame::as_column;
      fail(Why::notColumn, message.data());
      return;
    }
  }
}

void Frame::not_text(int k) {
  std::array<char, message_capacity> message;
  Line(message) << texts::frame::input << k << texts::frame::not_char;
  fail(Why::notChar, message.data());
}

void Frame::at_least(int k, std::int64_t n) {
  if (failed_)
    return;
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
  if (i == x.size()) {
    values_checked_ |= 1U << k;
    return;
  }
  // Positions from 1: element i + 1 is NaN or below element i.
  const auto position = static_cast<std::int64_t>(i) + 1;
  std::array<char, message_capacity> message;
  Line(message) << texts::frame::input << k << texts::frame::ascending_element << position
                << texts::frame::nan_or_below << position - 1 << texts::frame::close;
  fail(Why::notAscending, message.data());
}

void Frame::numbers(int k, std::int64_t n) {
  if (failed_ || input(k).checked)
    return;
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
  const std::span<const double> x(input(k).data, count);
  const std::size_t nan = first_nan(x);
  if (nan == x.size()) {
    values_checked_ |= 1U << k;
    return;
  }
  std::array<char, message_capacity> message;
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

std::size_t Frame::text(int k, std::span<char> buffer) {
  if (failed_ || buffer.empty())
    return 0;
  std::fill(buffer.begin(), buffer.end(), '\0');
  if (sink_ != nullptr) {
    // A spectrum's frame hands out the text its call's frame kept.
    const auto& kept = (*kept_texts_)[static_cast<std::size_t>(k - 1)];
    std::size_t n = 0;
    while (n + 1 < buffer.size() && n + 1 < kept.size() && kept[n] != '\0') {
      buffer[n] = kept[n];
      ++n;
    }
    return n;
  }
  if (access::is_char(*call_, k))
    return access::characters(*call_, k, buffer);
  // A string scalar: the host's own char makes it a character array.
  std::size_t kept = 0;
  if (!access::string_characters(*call_, k, buffer, kept))
    not_text(k);
  return kept;
}

std::span<double> Frame::output(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  if (sink_ != nullptr)
    return sink_->output(slot, std::max<std::int32_t>(rows, 0), true);
  const auto m = static_cast<std::size_t>(std::max<std::int32_t>(rows, 0));
  return access::create_output(*call_, slot, m, 1, true);
}

std::span<double> Frame::output_uninit(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  if (sink_ != nullptr)
    return sink_->output(slot, std::max<std::int32_t>(rows, 0), false);
  const auto m = static_cast<std::size_t>(std::max<std::int32_t>(rows, 0));
  return access::create_output(*call_, slot, m, 1, false);
}

void Frame::size_outputs(std::initializer_list<std::int32_t> rows) {
  if (failed_ || sink_ == nullptr)
    return;
  int slot = 0;
  for (const std::int32_t r : rows)
    sink_->size(slot++, std::max<std::int32_t>(r, 0));
}

std::optional<std::int32_t> Frame::sized_rows(int slot) const {
  if (sized_ == nullptr || slot < 0 || slot >= most_outputs)
    return std::nullopt;
  return static_cast<std::int32_t>((*sized_)[static_cast<std::size_t>(slot)]);
}

std::optional<std::span<const double>> Frame::shared_output(int slot) {
  if (failed_ || sink_ == nullptr)
    return std::nullopt;
  return sink_->shared(slot);
}

std::span<double> Frame::output_matrix(int slot, std::size_t rows, std::size_t columns) {
  return access::create_output(*call_, slot, rows, columns, false);
}

unsigned Frame::host_thread_setting() {
  return access::host_thread_setting(*call_);
}

} // namespace tofspec::host
