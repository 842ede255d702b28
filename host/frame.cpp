#include "frame.h"
#include "host_texts.h"

#include "host_call.h"
#include "line.h"
#include "spectra.h"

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
    "nargin",      "nargout",   "notNumeric", "notChar",    "notDouble",
    "tooManyRows", "notColumn", "tooShort",   "notMatched", "notAscending",
    "notFinite",   "options",   "status",     "internal"};

bool is_real_double(const mxArray* a) {
  return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

// MATLAB's "t" is a string object, not a character array.
bool is_string_scalar(const mxArray* a) {
  return mxIsClass(a, "string") && mxGetNumberOfElements(a) == 1;
}

// Stands for every character outside ASCII: no unit code holds it.
constexpr char not_ascii = '?';

// The characters of a character array up to its first NUL, as many as fit in
// buffer before its terminator. The host's own characters are read, never a
// conversion of them to a multibyte encoding, whose length nobody knows ahead.
std::size_t copy_characters(const mxArray* a, std::span<char> buffer) {
  using Unit = std::make_unsigned_t<mxChar>;
  const mxChar* characters = mxGetChars(a);
  const std::size_t n = characters == nullptr ? 0 : mxGetNumberOfElements(a);
  std::size_t kept = 0;
  for (; kept < n && kept + 1 < buffer.size(); ++kept) {
    const auto c = static_cast<Unit>(characters[kept]);
    if (c == 0)
      break;
    buffer[kept] = c < 0x80 ? static_cast<char>(c) : not_ascii;
  }
  return kept;
}

// Position (from 0) of the first element that is NaN or below the one before
// it; x.size() when there is none. Blocks are scanned whole, without an early
// exit, so that the compiler can vectorise the comparisons of a block; only a
// block that fails is searched again element by element.
std::size_t first_not_ascending(std::span<const double> x) {
  if (x.empty())
    return 0;
  if (x[0] != x[0])
    return 0;
  constexpr std::size_t block = 512;
  for (std::size_t start = 1; start < x.size(); start += block) {
    const std::size_t end = std::min(x.size(), start + block);
    bool bad = false;
    for (std::size_t i = start; i < end; ++i)
      bad |= !(x[i] >= x[i - 1]);
    if (!bad)
      continue;
    for (std::size_t i = start; i < end; ++i)
      if (!(x[i] >= x[i - 1]))
        return i;
  }
  return x.size();
}

// Position (from 0) of the first NaN in x; x.size() when there is none. Scanned
// a block at a time as first_not_ascending is, for the same reason.
std::size_t first_nan(std::span<const double> x) {
  constexpr std::size_t block = 512;
  for (std::size_t start = 0; start < x.size(); start += block) {
    const std::size_t end = std::min(x.size(), start + block);
    bool nan = false;
    for (std::size_t i = start; i < end; ++i)
      nan |= x[i] != x[i];
    if (!nan)
      continue;
    for (std::size_t i = start; i < end; ++i)
      if (x[i] != x[i])
        return i;
  }
  return x.size();
}

} // namespace

Frame::Frame(const char* module, int nlhs, mxArray** plhs, int nrhs, const mxArray** prhs)
    : module_(module), nlhs_(nlhs), plhs_(plhs), nrhs_(nrhs), prhs_(prhs) {
  // No module takes more inputs than the frame keeps; a call with more fails
  // its count check before any is looked at.
  for (int k = 1; k <= std::min(nrhs, most_inputs); ++k) {
    const mxArray* a = array(k);
    Input& in = inputs_[static_cast<std::size_t>(k - 1)];
    in.array = a;
    in.numeric = mxIsNumeric(a) == 1;
    in.real_double = in.numeric && is_real_double(a);
    in.rows = mxGetM(a);
    // Every dimension after the first counts as columns. GNU Octave's mxGetN
    // builds the whole list of dimensions on the heap, so only an array of no
    // rows asks for it.
    in.columns = in.rows == 0 ? mxGetN(a) : mxGetNumberOfElements(a) / in.rows;
    in.data = in.real_double ? mxGetPr(a) : nullptr;
  }
}

Frame::Frame(const Frame& call, std::span<const Input> views, OutputSink& sink,
             unsigned exact)
    : module_(call.module_), nlhs_(call.nlhs_), plhs_(nullptr), nrhs_(call.nrhs_),
      prhs_(nullptr), sink_(&sink), exact_(exact), text_inputs_(call.text_inputs_),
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
    in.characters = mxIsChar(array(k)) == 1;
    in.string_scalar = !in.characters && is_string_scalar(array(k));
  }
  std::array<char, 128> message;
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

void Frame::columns(std::initializer_list<int> row_counted) {
  if (failed_)
    return;
  std::array<char, 128> message;
  for (int k : row_counted) {
    if (input(k).rows == 1 && input(k).columns > 1) {
      // Its size as the caller sees it: a 1-by-1-by-11 array has mxGetN 11.
      // (Only the call's own frame checks columns, on the host's thread.)
      const mxArray* a = array(k);
      Line line(message);
      line << texts::frame::input << k << texts::frame::not_column;
      const mwSize* dims = mxGetDimensions(a);
      const auto n_dims = static_cast<std::size_t>(mxGetNumberOfDimensions(a));
      for (std::size_t d = 0; d < n_dims; ++d)
        (d == 0 ? line : line << texts::frame::by) << static_cast<std::int64_t>(dims[d]);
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
  std::array<char, 128> message;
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
  std::array<char, 128> message;
  Line(message) << texts::frame::input << k << texts::frame::must_have << needed
                << texts::frame::elements_it_has << static_cast<std::int64_t>(has)
                << texts::frame::close;
  fail(Why::notMatched, message.data());
}

void Frame::ascending(int k) {
  if (failed_)
    return;
  const std::span<const double> x(input(k).data, input(k).rows);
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
  const std::span<const double> x(input(k).data, count);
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
  const mxArray* a = array(k);
  if (mxIsChar(a) == 1)
    return copy_characters(a, buffer);
  // A string scalar: the host's char makes it a character array. It is called
  // on a copy, as the call may not promise to leave its inputs alone, and with
  // the trap, so that its failure comes back here instead of ending the call
  // under the frame. Should the host raise regardless, it also reclaims the
  // arrays of the call.
  mxArray* copy = host_call([&] { return mxDuplicateArray(a); });
  mxArray* characters = nullptr;
  mxArray* failure =
      host_call([&] { return mexCallMATLABWithTrap(1, &characters, 1, &copy, "char"); });
  std::size_t kept = 0;
  if (failure == nullptr && characters != nullptr && mxIsChar(characters) == 1)
    kept = copy_characters(characters, buffer);
  else
    not_text(k);
  for (mxArray* made : {failure, characters, copy})
    if (made != nullptr)
      host_call([&] { mxDestroyArray(made); });
  return kept;
}

std::span<double> Frame::output(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  if (sink_ != nullptr)
    return sink_->output(slot, std::max<std::int32_t>(rows, 0), true);
  const auto m = static_cast<std::size_t>(std::max<std::int32_t>(rows, 0));
  mxArray* a = host_call([&] { return mxCreateDoubleMatrix(m, 1, mxREAL); });
  plhs_[slot] = a;
  return {mxGetPr(a), m};
}

std::span<double> Frame::output_uninit(int slot, std::int32_t rows) {
  if (failed_)
    return {};
  if (sink_ != nullptr)
    return sink_->output(slot, std::max<std::int32_t>(rows, 0), false);
  const auto m = static_cast<std::size_t>(std::max<std::int32_t>(rows, 0));
  mxArray* a = host_call(
      [&] { return mxCreateUninitNumericMatrix(m, 1, mxDOUBLE_CLASS, mxREAL); });
  plhs_[slot] = a;
  return {mxGetPr(a), m};
}

void run(const Module& module, int nlhs, mxArray** plhs, int nrhs, const mxArray** prhs) {
  std::array<char, 128> text{};
  std::array<char, 64> identifier{};
  bool raised = false;
  std::exception_ptr host_raised;
  {
    Frame frame(module.name, nlhs, plhs, nrhs, prhs);
    try {
      run_spectra(module, frame);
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
  if (host_raised)
    std::rethrow_exception(std::move(host_raised));
  if (raised)
    mexErrMsgIdAndTxt(identifier.data(), "%s", text.data());
}

} // namespace tofspec::host
