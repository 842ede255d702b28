#include "frame.h"
#include "host_texts.h"

#include "access.h"
#include "host_call.h"

#include "base/first_nan.h"
#include "base/first_not_ascending.h"
#include "base/vector_width.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

namespace tofspec::host {

namespace {

constexpr std::string_view why_names[] = {
    "nargin",      "nargout",   "notNumeric", "notChar",    "notDouble",
    "tooManyRows", "notColumn", "tooShort",   "notMatched", "notAscending",
    "notFinite",   "options",   "status",     "internal",   "vectorWidth"};

// Appends pieces into a fixed, always terminated buffer.
template <std::size_t N> class Line {
public:
  explicit Line(std::array<char, N>& out) : out_(out) { out_.fill('\0'); }
  Line& operator<<(std::string_view piece) {
    for (char c : piece) {
      if (used_ + 1 >= N)
        break;
      out_[used_++] = c;
    }
    return *this;
  }
  Line& operator<<(std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return *this << std::string_view(digits.data(),
                                     static_cast<std::size_t>(end - digits.data()));
  }

private:
  std::array<char, N>& out_;
  std::size_t used_ = 0;
};

// Names the refused request and every width the processor has.
void refuse_vector_width(Frame& frame) {
  std::array<char, 128> message;
  Line line(message);
  line << texts::frame::vector_width << vector_width_request()
       << texts::frame::not_a_width;
  for (int w = 0; w <= static_cast<int>(processor_vector_width()); ++w)
    line << (w == 0 ? "" : ", ") << vector_width_name(static_cast<VectorWidth>(w));
  line << texts::frame::width_end;
  frame.fail(Why::vectorWidth, message.data());
}

} // namespace

Frame::Frame(const char* module, Call& call) : module_(module), call_(call) {}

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
  if (access::input_count(call_) != n_in)
    fail(Why::nargin, usage);
  else if (access::output_count(call_) != n_out)
    fail(Why::nargout, outputs);
}

void Frame::inputs(std::initializer_list<int> text_inputs) {
  if (failed_)
    return;
  const auto is_text = [&](int k) {
    return std::find(text_inputs.begin(), text_inputs.end(), k) != text_inputs.end();
  };
  const int nrhs = access::input_count(call_);
  std::array<char, 128> message;
  for (int k = 1; k <= nrhs && !failed_; ++k) {
    if (is_text(k) && !access::is_char(call_, k) && !access::is_string_scalar(call_, k)) {
      not_text(k);
    } else if (!is_text(k) && !access::is_numeric(call_, k)) {
      Line(message) << texts::frame::input << k << texts::frame::not_numeric;
      fail(Why::notNumeric, message.data());
    }
  }
  // Data of another class read as doubles would run past its end or lose its
  // imaginary part.
  for (int k = 1; k <= nrhs && !failed_; ++k) {
    if (!is_text(k) && !access::is_real_double(call_, k)) {
      Line(message) << texts::frame::input << k << texts::frame::not_double;
      fail(Why::notDouble, message.data());
    }
  }
  // Lengths travel as 32-bit counts; more rows would be silently truncated.
  for (int k = 1; k <= nrhs && !failed_; ++k) {
    if (access::rows(call_, k) >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      Line(message) << texts::frame::input << k << texts::frame::too_many_rows;
      fail(Why::tooManyRows, message.data());
    }
  }
}

void Frame::columns(std::initializer_list<int> row_counted) {
  if (failed_)
    return;
  std::array<char, 128> message;
  for (int k : row_counted) {
    // Only a single row needs its column count: Octave answers a MEX file's
    // mxGetN far more slowly than mxGetM (about 0.15 us an input, measured).
    if (access::rows(call_, k) != 1)
      continue;
    if (access::columns(call_, k) > 1) {
      // Its size as the caller sees it: a 1-by-1-by-11 array has 11 columns.
      std::array<std::int64_t, 8> dims{};
      const std::size_t n_dims = access::dimensions(call_, k, dims);
      Line line(message);
      line << texts::frame::input << k << texts::frame::not_column;
      for (std::size_t d = 0; d < n_dims; ++d)
        (d == 0 ? line : line << texts::frame::by) << dims[d];
      line << texts::frame::pass_column;
      fail(Why::notColumn, message.data());
      return;
    }
  }
}

void Frame::not_text(int k) {
  std::array<char, 128> message;
  Line(message) << texts::frame::input << k << texts::frame::not_char;
  fail(Why::notChar, message.data());
}

void Frame::at_least(int k, std::int64_t n) {
  if (failed_)
    return;
  const std::int64_t needed = std::max<std::int64_t>(n, 0);
  if (static_cast<std::uint64_t>(needed) <= access::elements(call_, k))
    return;
  std::array<char, 128> message;
  Line(message) << texts::frame::input << k << texts::frame::at_least << needed
                << texts::frame::elements;
  fail(Why::tooShort, message.data());
}

void Frame::exactly(int k, std::int64_t n) {
  if (failed_)
    return;
  const std::int64_t needed = std::max<std::int64_t>(n, 0);
  const std::size_t has = access::elements(call_, k);
  if (static_cast<std::uint64_t>(needed) == has)
    return;
  std::array<char, 128> message;
  Line(message) << texts::frame::input << k << texts::frame::must_have << needed
                << texts::frame::elements_it_has << static_cast<std::int64_t>(has)
                << texts::frame::close;
  fail(Why::notMatched, message.data());
}

void Frame::ascending(int k) {
  if (failed_)
    return;
  const std::span<const double> x(access::data(call_, k), access::rows(call_, k));
  const std::size_t i = first_not_ascending(x);
  if (i == x.size())
    return;
  // Positions from 1: element i + 1 is NaN or below element i.
  const auto position = static_cast<std::int64_t>(i) + 1;
  std::array<char, 128> message;
  Line(message) << texts::frame::input << k << texts::frame::ascending_element << position
                << texts::frame::nan_or_below << position - 1 << texts::frame::close;
  fail(Why::notAscending, message.data());
}

void Frame::numbers(int k, std::int64_t n) {
  if (failed_)
    return;
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
  const std::span<const double> x(access::data(call_, k), count);
  const std::size_t nan = first_nan(x);
  if (nan == x.size())
    return;
  std::array<char, 128> message;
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
  return static_cast<std::int32_t>(access::rows(call_, k));
}

std::size_t Frame::elements(int k) const {
  if (failed_)
    return 0;
  return access::elements(call_, k);
}

const double* Frame::data(int k) const {
  if (failed_)
    return nullptr;
  return access::data(call_, k);
}

std::size_t Frame::text(int k, std::span<char> buffer) {
  if (failed_ || buffer.empty())
    return 0;
  std::fill(buffer.begin(), buffer.end(), '\0');
  if (access::is_char(call_, k))
    return access::characters(call_, k, buffer);
  std::size_t kept = 0;
  if (!access::string_characters(call_, k, buffer, kept))
    not_text(k);
  return kept;
}

std::span<double> Frame::output(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  const auto m = static_cast<std::size_t>(std::max<std::int32_t>(rows, 0));
  return access::create_output(call_, slot, m, true);
}

std::span<double> Frame::output_uninit(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  const auto m = static_cast<std::size_t>(std::max<std::int32_t>(rows, 0));
  return access::create_output(call_, slot, m, false);
}

void run(const char* module, Steps steps, Call& call) {
  std::array<char, 128> text{};
  std::array<char, 64> identifier{};
  bool raised = false;
  std::exception_ptr host_raised;
  {
    Frame frame(module, call);
    try {
      if (vector_width_refused())
        refuse_vector_width(frame);
      else
        steps(frame);
    } catch (const HostRaised& h) {
      host_raised = h.raised;
    } catch (const std::bad_alloc&) {
      frame.fail(Why::internal, texts::frame::out_of_memory);
    } catch (...) {
      frame.fail(Why::internal, texts::frame::internal_error);
    }
    raised = frame.failed();
    if (raised) {
      Line(text) << frame.error_text();
      Line(identifier) << frame.error_identifier();
    }
  }
  if (host_raised || raised)
    access::discard_outputs(call);
  if (host_raised)
    std::rethrow_exception(std::move(host_raised));
  if (raised)
    access::raise(call, identifier.data(), text.data());
}

} // namespace tofspec::host
