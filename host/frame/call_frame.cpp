#include "call_frame.h"

#include "../access.h"
#include "../host_texts.h"
#include "../line.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tofspec::host {

CallFrame::CallFrame(const char* module, Call& call)
    : Frame(module, access::output_count(call), access::input_count(call)), call_(call) {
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

void CallFrame::counts(int n_in, const char* usage, int n_out, const char* outputs) {
  if (failed_)
    return;
  if (nrhs_ != n_in)
    fail(Why::nargin, usage);
  else if (nlhs_ != n_out)
    fail(Why::nargout, outputs);
}

void CallFrame::inputs(std::initializer_list<int> text_inputs) {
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
    in.characters = access::is_char(call_, k);
    in.string_scalar = !in.characters && access::is_string_scalar(call_, k);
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

void CallFrame::columns(std::initializer_list<Named> row_counted) {
  if (failed_)
    return;
  std::array<char, message_capacity> message;
  for (const auto [k, name] : row_counted) {
    if (input(k).rows == 1 && input(k).columns > 1) {
      // Its size as the caller sees it: a 1-by-1-by-11 array has 11 columns.
      std::array<std::int64_t, 8> dims{};
      const std::size_t n_dims = access::dimensions(call_, k, dims);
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

std::size_t CallFrame::text(int k, std::span<char> buffer) {
  if (failed_ || buffer.empty())
    return 0;
  std::fill(buffer.begin(), buffer.end(), '\0');
  if (access::is_char(call_, k))
    return access::characters(call_, k, buffer);
  // A string scalar: the host's own char makes it a character array.
  std::size_t kept = 0;
  if (!access::string_characters(call_, k, buffer, kept))
    not_text(k);
  return kept;
}

std::span<double> CallFrame::make_output(int slot, std::size_t rows, bool zeroed) {
  return access::create_output(call_, slot, rows, 1, zeroed);
}

std::span<double> CallFrame::output_matrix(int slot, std::size_t rows,
                                           std::size_t columns) {
  return access::create_output(call_, slot, rows, columns, false);
}

unsigned CallFrame::host_thread_setting() {
  return access::host_thread_setting(call_);
}

void CallFrame::check_interrupt() {
  access::check_interrupt(call_);
}

void CallFrame::keep_texts() {
  for (int k = 1; k <= std::min(nrhs_, most_inputs) && !failed_; ++k)
    if (is_text_input(k))
      text(k, texts_[static_cast<std::size_t>(k - 1)]);
}

} // namespace tofspec::host
