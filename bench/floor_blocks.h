#pragma once
// The pass of the matrix floors (spectra_floor_mex.cpp, spectra_floor_oct.cpp)
// over their arrays: every input element read once, every output element
// written once, in blocks of columns as the modules take them, the first block
// on the calling thread.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace tofspec::bench {

// An input (out null) or an output of rows x columns elements.
struct FloorPart {
  const double* in;
  double* out;
  std::size_t rows, columns;
};

// The bits of every input element folded together, so that no read can be
// dropped.
inline std::uint64_t stream_in_blocks(const std::vector<FloorPart>& parts,
                                      std::size_t threads) {
  std::vector<std::uint64_t> folded(threads, 0);
  const auto block = [&](std::size_t t) {
    std::uint64_t f = 0;
    for (const FloorPart& p : parts) {
      // A one-column part goes to the first thread.
      const std::size_t begin = p.columns * t / threads,
                        end = p.columns * (t + 1) / threads;
      for (std::size_t i = begin * p.rows; i < end * p.rows; ++i) {
        if (p.out != nullptr)
          p.out[i] = static_cast<double>(i);
        else
          f ^= std::bit_cast<std::uint64_t>(p.in[i]);
      }
    }
    folded[t] = f;
  };
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t)
    workers.emplace_back(block, t);
  block(0);
  for (auto& w : workers)
    w.join();
  std::uint64_t all = 0;
  for (std::uint64_t f : folded)
    all ^= f;
  return all;
}

} // namespace tofspec::bench
