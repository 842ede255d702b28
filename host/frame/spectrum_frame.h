#pragma once
// The frame of one spectrum of a matrix: the call's inputs replaced by views
// of that spectrum's column or element, the texts as the call's frame kept
// them, and the outputs into a sink (run/outputs.h). It never calls the host,
// so that it may run on any thread.

#include "call_frame.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace tofspec::host {

// Where the frame of one spectrum puts its outputs.
class OutputSink {
public:
  virtual std::span<double> output(int slot, std::int32_t rows, bool zeroed) = 0;
  // The rows output slot will have, from a module's sizing steps.
  virtual void size(int slot, std::int32_t rows) = 0;
  // The output in slot as an earlier spectrum made it for all, if it did.
  virtual std::optional<std::span<const double>> shared(int slot) = 0;

protected:
  ~OutputSink() = default;
};

class SpectrumFrame final : public Frame {
public:
  // A one-column input whose bit is set in exact (bit k for input k) must have
  // exactly the rows a length check asks for. sized: the rows that the
  // spectrum's sizing steps found, where they ran for it.
  SpectrumFrame(const CallFrame& call, const std::array<Input, most_inputs>& views,
                OutputSink& sink, unsigned exact, const OutputRows* sized = nullptr);

  std::size_t text(int k, std::span<char> buffer) override;
  void size_outputs(std::initializer_list<std::int32_t> rows) override;
  std::optional<std::int32_t> sized_rows(int slot) const override;
  std::optional<std::span<const double>> shared_output(int slot) override;

private:
  std::span<double> make_output(int slot, std::size_t rows, bool zeroed) override;

  OutputSink& sink_;
  const OutputRows* sized_;
  const Texts& texts_;
};

} // namespace tofspec::host
