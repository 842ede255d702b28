#pragma once
// Blocks of spectra, each run one after another in frames of their own: the
// sizing pass finds every spectrum's output rows, the filling pass writes its
// columns. A block stops at its first failure, or beyond a lower-numbered
// spectrum that failed in another block.

#include "interrupt.h"
#include "outputs.h"
#include "printed_lines.h"
#include "shapes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tofspec::host {

struct Failure {
  std::size_t spectrum = 0;
  std::array<char, error_capacity> text{};
  std::array<char, identifier_capacity> identifier{};
  std::vector<std::string> lines;
  // A work array that could not be had while other threads held theirs.
  bool out_of_memory = false;
};

// Spectra [begin, end).
struct Block {
  std::size_t begin = 0, end = 0;
  Summary summary;
  // The sizing pass: the longest rows of each output.
  Rows rows{};
  std::optional<Failure> failure;
};

enum class Pass { sizing, filling };

// The failure of the lowest-numbered spectrum among blocks, or null.
const Failure* lowest(const std::vector<Block>& blocks);

// Runs the module's steps for spectra, shared by the threads of a pass, each
// with blocks of its own. It calls the host only to ask for the interrupt, and
// only where host_thread says it runs on the host's thread.
class Runner {
public:
  Runner(const Module& module, const CallFrame& call, const CallShape& shape,
         std::span<Slot> slots, Interrupt& interrupt)
      : module_(module), call_(call), shape_(shape), slots_(slots),
        interrupt_(interrupt) {}

  // Spectra below this one are run; it starts beyond them all.
  std::atomic<std::size_t> lowest_failure{std::numeric_limits<std::size_t>::max()};
  // What each spectrum's sizing found, by spectrum: the inputs it has checked
  // and the rows, which its filling need not find again. Empty where the
  // sizing ran once for all, or from shapes alone.
  struct Sized {
    unsigned checks = 0;
    Rows rows{};
  };
  std::vector<Sized> sized;

  void run(Pass pass, Block& block, bool host_thread = false) noexcept;

private:
  // The rows of spectrum j's abscissae given per spectrum, their padding cut:
  // all that its shapes hold beyond the call's.
  using ShapeKey = std::array<std::size_t, most_inputs>;
  ShapeKey shape_key(std::size_t j) const;
  // views: the block's, which spectrum_views rewrites for each spectrum.
  bool size(std::size_t j, Block& block, std::array<Input, most_inputs>& views,
            Failure& failure);
  bool fill(std::size_t j, SpectrumSink& sink, std::array<Input, most_inputs>& views,
            Failure& failure);
  static bool failed(const Frame& f, Failure& failure);
  void record_exception(Block& block, std::size_t j, bool out_of_memory) noexcept;
  void lower(std::size_t j);

  const Module& module_;
  const CallFrame& call_;
  const CallShape& shape_;
  std::span<Slot> slots_;
  Interrupt& interrupt_;
};

} // namespace tofspec::host
