#pragma once
// The frame of one call, on the host's thread: it reads what it knows of the
// inputs from the host once, checks the call as a whole (counts, classes,
// shapes of the inputs whose rows are counted), and makes the outputs through
// the host. A call of one spectrum runs all its module's steps on it.

#include "frame.h"

#include <cstddef>
#include <initializer_list>
#include <span>

namespace tofspec::host {

// What one call hands its module, as the binding that runs it has it
// (mex/call.h, oct/call.h).
struct Call;

class CallFrame final : public Frame {
public:
  CallFrame(const char* module, Call& call);

  // Exactly n_in inputs, else usage; exactly n_out outputs, else outputs.
  void counts(int n_in, const char* usage, int n_out, const char* outputs);
  // Inputs 1 to n in order: numeric, or texts at the positions in text_inputs
  // (a character array, or a string scalar as MATLAB makes of "t"; the first
  // failing input only). Then the numeric inputs must be full real double
  // arrays, and no input may have more rows than an int32 holds.
  void inputs(std::initializer_list<int> text_inputs = {});
  // An input by its position (from 1) and the name the module's help gives it.
  struct Named {
    int k;
    const char* name;
  };
  // Inputs whose row count the gateway reads, in order: none may be a 1-by-n
  // row with n > 1, which would count as one element; the hint names the
  // input. A 1-by-1 or 1-by-0 input passes, and so does a matrix.
  void columns(std::initializer_list<Named> row_counted);

  std::size_t text(int k, std::span<char> buffer) override;
  // A call's own steps size nothing and share no output.
  void size_outputs(std::initializer_list<std::int32_t>) override {}
  std::optional<std::int32_t> sized_rows(int) const override { return std::nullopt; }
  std::optional<std::span<const double>> shared_output(int) override {
    return std::nullopt;
  }

  // Creates output slot (from 0) as a rows-by-columns double array with its
  // elements unset and hands it to the host.
  std::span<double> output_matrix(int slot, std::size_t rows, std::size_t columns);
  // The host's own cap on threads, if it has one.
  unsigned host_thread_setting();
  // Raises the user's pending interrupt as the host hands it over (HostRaised),
  // where the host can tell of one.
  void check_interrupt();
  // Reads every text input, so that the frames of spectra can hand them out.
  void keep_texts();
  // The texts keep_texts read.
  const Texts& kept_texts() const { return texts_; }

private:
  std::span<double> make_output(int slot, std::size_t rows, bool zeroed) override;

  Call& call_;
  // Filled by keep_texts before anything reads them.
  Texts texts_;
};

// A module's checks of the call as a whole.
using CallSteps = void (*)(CallFrame&);

} // namespace tofspec::host
