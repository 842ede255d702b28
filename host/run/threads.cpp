/*
 * Splits a range of spectra into contiguous blocks, runs one pass over them in parallel and
 * returns the blocks in spectrum order. Each worker gets a block of its own and a shared count
 * under a mutex; the calling thread runs the first block, then polls for an interrupt until the
 * count is full. Workers are joined before any failure is looked for.
 */
#include "threads.h"

#include "../thread_settings.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tofspec::host {

std::vector<Block> run_blocks(Runner& runner, Interrupt& interrupt, Pass pass,
                              std::size_t first, std::size_t end, std::size_t rows,
                              CallFrame& call, const ThreadSettings& settings) {
  const std::size_t n = end - first;
  std::size_t threads = std::max<std::size_t>(1, n * std::max<std::size_t>(rows, 1) /
                                                     settings.elements_per_thread);
  threads = std::min(threads, n);
  if (threads > 1)
    threads = std::min<std::size_t>(
        threads, thread_limit(process_cpus(), settings.threads,
                              [&call] { return call.host_thread_setting(); }));
  std::vector<Block> blocks(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    // Ten spectra from 1 over 3 threads give [1, 4), [4, 7) and [7, 11): no gap or overlap.
    blocks[t].begin = first + n * t / threads;
    blocks[t].end = first + n * (t + 1) / threads;
  }
  {
    // Each worker counts itself out, so that this thread can watch for the
    // interrupt while it waits for them.
    std::mutex finished_mutex;
    std::condition_variable finished_changed;
    std::size_t finished = 0;
    std::vector<std::thread> workers;
    // Declared after workers, so destroyed first: it joins them on an exception too, where
    // destroying a joinable thread would terminate the process.
    struct Joiner {
      std::vector<std::thread>& workers;
      ~Joiner() {
        for (auto& w : workers)
          if (w.joinable())
            w.join();
      }
    } joiner{workers};
    std::size_t inline_from = threads;
    for (std::size_t t = 1; t < threads; ++t) {
      try {
        workers.emplace_back([&, pass, t] {
          runner.run(pass, blocks[t]);
          const std::lock_guard<std::mutex> lock(finished_mutex);
          ++finished;
          finished_changed.notify_one();
        });
        thread_started();
      } catch (...) {
        inline_from = t; // no more threads to be had: this thread takes the rest
        break;
      }
    }
    runner.run(pass, blocks[0], true);
    for (std::size_t t = inline_from; t < threads; ++t)
      runner.run(pass, blocks[t], true);
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(finished_mutex);
        // False on a timeout, which leads to the check below with the mutex released; with no
        // workers it is true at once.
        if (finished_changed.wait_for(lock, interrupt_poll,
                                      [&] { return finished == workers.size(); }))
          break;
      }
      interrupt.check();
    }
  }
  interrupt.end_call_if_raised();
  const Failure* failure = lowest(blocks);
  if (threads > 1 && failure != nullptr && failure->out_of_memory) {
    // Copied first, as the erase and reset below destroy what failure points to.
    const std::size_t j = failure->spectrum;
    // With the blocks above and a failure at 5, [7, 11) goes, [4, 7) shrinks to [4, 5) and keeps
    // its results, and [5, 11) runs again.
    std::erase_if(blocks, [j](const Block& b) { return b.begin > j; });
    blocks.back().end = j;
    blocks.back().failure.reset();
    runner.lowest_failure = end;
    Block& again = blocks.emplace_back();
    again.begin = j;
    again.end = end;
    runner.run(pass, again, true);
    interrupt.end_call_if_raised();
  }
  return blocks;
}

} // namespace tofspec::host
