#pragma once
// The frame every gateway follows. A gateway's steps call these checks in order;
// each records the first failure and after it does nothing, so the steps read as
// a plain list and stop with `if (f.failed()) return;` before any routine runs.
// The host error itself is raised by `run`, once the steps and the frame are gone.
// Two frames answer it: the call's (call_frame.h), which reads the host, and a
// spectrum's (spectrum_frame.h), which holds views of the call's inputs and
// never calls the host. What only the call's frame can do is its own.

#include "../line.h"
#include "../status_message.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace tofspec::host {

// Why a call ended; the last part of its identifier tofspec:<module>:<why>.
enum class Why {
  nargin,
  nargout,
  notNumeric,
  notChar,
  notDouble,
  tooManyRows,
  notColumn,
  tooShort,
  notMatched,
  notAscending,
  notFinite,
  options,
  status,
  internal,
  vectorWidth,
  threads
};

// What a frame knows of one input. The frame of a call reads it from the host
// once, on the host's thread; the frame of one spectrum holds a view of it (a
// column, an element).
struct Input {
  bool numeric = false;
  bool characters = false;    // known for text inputs only
  bool string_scalar = false; // known for text inputs only
  bool real_double = false;
  std::size_t rows = 0;
  std::size_t columns = 0;
  const double* data = nullptr; // a real double array's first element
  // The same values for every spectrum, whose first spectrum has checked them
  // already: ascending and numbers need not read them again.
  bool checked = false;
  std::size_t elements() const { return rows * columns; }
};

inline constexpr int most_inputs = 12;
inline constexpr int most_outputs = 3;
// The rows of each output slot of one spectrum.
using OutputRows = std::array<std::size_t, most_outputs>;
inline constexpr std::size_t text_capacity = 64;
// Each text input's characters, by input, as the call's frame read them.
using Texts = std::array<std::array<char, text_capacity>, most_inputs>;

class Frame {
public:
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Input k (from 1) must hold at least n elements (n below 0 counts as 0).
  void at_least(int k, std::int64_t n);
  // Input k (from 1) must hold exactly n elements (n below 0 counts as 0): more
  // than the routine reads means the input is not the one the caller meant.
  void exactly(int k, std::int64_t n);
  // The first rows(k) elements of input k must ascend: none NaN and none below
  // the one before it. Equal neighbours and infinities pass.
  void ascending(int k);
  // The first n elements of input k must be numbers, not NaN.
  void numbers(int k, std::int64_t n);
  // Ends the call with the given text.
  void fail(Why why, const char* text);
  // Ends the call with a text and identifier made elsewhere (another frame's).
  void fail_as(std::string_view identifier, std::string_view text);
  // Ends the call with the status message when condition holds.
  void stop_if(bool condition, const char* prefix, std::int32_t IERR,
               StatusField field = StatusField::blanks_after);
  bool failed() const { return failed_; }
  // The inputs (bit k for input k) whose values ascending or numbers has
  // found good in this frame.
  unsigned values_checked() const { return values_checked_; }

  // Row count of input k; 0 after a failure.
  std::int32_t rows(int k) const;
  // Element count of input k (rows times columns); 0 after a failure.
  std::size_t elements(int k) const;
  // First real element of input k (may be null for an empty array).
  const double* data(int k) const;
  // Writes the first characters of text input k that fit in buffer, leaving
  // room for a terminator, and gives their count. The text ends at its first
  // NUL character. Each character is read as the host stores it (a byte in
  // Octave, a 16-bit unit in MATLAB), whatever the encoding: ASCII is kept, any
  // other character becomes '?', which no unit code holds. A string scalar is
  // first made a character array by the host's own char; a failure there ends
  // the call as an input that is not a text.
  virtual std::size_t text(int k, std::span<char> buffer) = 0;
  // Creates output slot (from 0) as a zero-filled rows-by-1 double array (rows
  // below 0 count as 0) and hands it to the host at once. Empty after a failure.
  std::span<double> output(int slot, std::int32_t rows);
  // As output, but its elements are left unset, which spares the host a fill
  // that the routine repeats: only for an output whose every element the
  // routine writes on every path that returns it.
  std::span<double> output_uninit(int slot, std::int32_t rows);
  // A module's sizing steps: the rows of output slots 0, 1, ... (rows below 0
  // count as 0). Only where a module runs over a matrix of spectra.
  virtual void size_outputs(std::initializer_list<std::int32_t> rows) = 0;
  // The rows of output slot that a matrix's sizing steps found for this
  // spectrum, where they ran for it: its own steps need not size it again.
  // (Sizing routines print nothing unless they fail, which ends the call.)
  virtual std::optional<std::int32_t> sized_rows(int slot) const = 0;
  // The output in slot (a grid) as the first spectrum of a matrix made it for
  // every spectrum, where it is one column for all: a later spectrum takes it
  // for its own instead of making it again. Empty elsewhere.
  virtual std::optional<std::span<const double>> shared_output(int slot) = 0;

  const char* error_text() const { return text_.data(); }
  const char* error_identifier() const { return identifier_.data(); }

  int input_count() const { return nrhs_; }
  int output_count() const { return nlhs_; }
  const Input& input(int k) const { return inputs_[static_cast<std::size_t>(k - 1)]; }
  bool is_text_input(int k) const { return (text_inputs_ >> k & 1U) != 0; }
  // The text inputs, bit k for input k.
  unsigned text_inputs() const { return text_inputs_; }
  const char* module_name() const { return module_; }

protected:
  // exact: a one-column input whose bit is set (bit k for input k) must have
  // exactly the rows a length check asks for.
  Frame(const char* module, int nlhs, int nrhs, unsigned text_inputs = 0,
        unsigned exact = 0)
      : module_(module), nlhs_(nlhs), nrhs_(nrhs), exact_(exact),
        text_inputs_(text_inputs) {
    text_[0] = '\0';
    identifier_[0] = '\0';
  }
  // With the inputs given: a spectrum's views.
  Frame(const char* module, int nlhs, int nrhs, unsigned text_inputs, unsigned exact,
        const std::array<Input, most_inputs>& inputs)
      : module_(module), nlhs_(nlhs), nrhs_(nrhs), exact_(exact),
        text_inputs_(text_inputs),
        inputs_(copied(inputs, std::make_index_sequence<most_inputs>{})) {
    text_[0] = '\0';
    identifier_[0] = '\0';
  }
  ~Frame() = default;

  // Output slot of rows (at least 0) rows, zero-filled or not.
  virtual std::span<double> make_output(int slot, std::size_t rows, bool zeroed) = 0;
  void not_text(int k);

  const char* module_;
  int nlhs_;
  int nrhs_;
  unsigned exact_;
  unsigned values_checked_ = 0;
  bool failed_ = false;
  unsigned text_inputs_;
  std::array<Input, most_inputs> inputs_{};
  // Terminated at their first element until a failure fills them: a frame is
  // made for every spectrum, and clearing them whole cost each a few
  // nanoseconds.
  std::array<char, error_capacity> text_;
  std::array<char, identifier_capacity> identifier_;

private:
  // Element by element, which compilers copy in vector registers: the copy of
  // the array as a whole became a string move, slow to start, for every
  // spectrum.
  template <std::size_t... I>
  static std::array<Input, most_inputs> copied(const std::array<Input, most_inputs>& in,
                                               std::index_sequence<I...>) {
    return {in[I]...};
  }
};

using Steps = void (*)(Frame&);

} // namespace tofspec::host
