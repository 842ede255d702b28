#pragma once
// The call's outputs as the spectra of a matrix fill them: each output made
// once, at its longest column, on the host's thread; each spectrum writing
// straight into its own column, which is then padded with NaN; a grid that
// every spectrum shares written by the first and compared by the others.

#include "../frame/spectrum_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace tofspec::host {

inline constexpr double padding = std::numeric_limits<double>::quiet_NaN();

// An output of the call: a matrix of capacity rows and one column per spectrum,
// or one column for all.
struct Slot {
  double* data = nullptr;
  std::size_t capacity = 0;
  bool one_column = false;
};

using Rows = OutputRows;

// What a spectrum's sizing steps ask for: its rows of each output.
class SizingSink final : public OutputSink {
public:
  std::span<double> output(int, std::int32_t, bool) override { return {}; }
  void size(int slot, std::int32_t rows) override {
    if (slot >= 0 && slot < static_cast<int>(rows_.size()))
      rows_[static_cast<std::size_t>(slot)] = static_cast<std::size_t>(rows);
  }
  std::optional<std::span<const double>> shared(int) override { return std::nullopt; }
  const Rows& rows() const { return rows_; }

private:
  Rows rows_{};
};

// Where one spectrum's outputs go: straight into its column of the call's
// outputs, which the sizing made long enough for every spectrum.
class SpectrumSink final : public OutputSink {
public:
  explicit SpectrumSink(std::span<Slot> slots) : slots_(slots) {}

  void start(std::size_t spectrum);
  std::span<double> output(int slot, std::int32_t rows, bool zeroed) override;
  void size(int, std::int32_t) override {}
  std::optional<std::span<const double>> shared(int slot) override;
  // After the spectrum returned: pads its columns, and checks that a grid
  // shared by all came out as the first one.
  bool finish(int slots);

private:
  std::span<Slot> slots_;
  std::size_t spectrum_ = 0;
  Rows rows_{};
  std::array<bool, most_outputs> own_{};
  // Grids that all share, taken as the first spectrum made them.
  std::array<bool, most_outputs> taken_{};
  std::array<std::vector<double>, most_outputs> buffers_;
};

} // namespace tofspec::host
