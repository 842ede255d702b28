#pragma once
// The user's interrupt, asked of the host on its own thread alone: between the
// spectra that thread runs and while it waits for the others, which see only
// stop. Once it has come, every thread leaves its pass before its next
// spectrum, and the call ends with it when they are all joined.

#include "../frame/call_frame.h"

#include <atomic>
#include <chrono>
#include <exception>

namespace tofspec::host {

// How often the host's thread asks for the interrupt while it waits for the
// others: well within the tenth of a second in which a user sees a Ctrl-C act.
inline constexpr std::chrono::milliseconds interrupt_poll{10};

class Interrupt {
public:
  explicit Interrupt(CallFrame& call) : call_(call) {}

  // The host's thread only. Whether the interrupt has come, this time or before.
  bool check();
  // Once no thread runs: hands the interrupt back to run(), which lets go of
  // the outputs and raises it after the frame is gone.
  void end_call_if_raised() const;

  std::atomic<bool> stop{false};

private:
  CallFrame& call_;
  std::exception_ptr raised_;
};

} // namespace tofspec::host
