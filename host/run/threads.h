#pragma once
// A pass over spectra spread over threads: contiguous blocks, the first on the
// host's thread, the others each on a thread of its own, as many as the
// elements merit and the settings allow (thread_settings.h).

#include "blocks.h"

#include "../thread_settings.h"

#include <cstddef>
#include <vector>

namespace tofspec::host {

// Runs pass over spectra [first, end) of rows each. A work array that failed
// for want of memory while other threads held theirs is tried again alone: the
// call then ends as one thread would end it. An interrupt ends the call once
// every thread has stopped.
std::vector<Block> run_blocks(Runner& runner, Interrupt& interrupt, Pass pass,
                              std::size_t first, std::size_t end, std::size_t rows,
                              CallFrame& call, const ThreadSettings& settings);

} // namespace tofspec::host
