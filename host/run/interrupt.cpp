#include "interrupt.h"

#include "../host_raised.h"

namespace tofspec::host {

bool Interrupt::check() {
  if (raised_ == nullptr) {
    try {
      call_.check_interrupt();
    } catch (const HostRaised& h) {
      raised_ = h.raised;
      stop.store(true, std::memory_order_relaxed);
    }
  }
  return raised_ != nullptr;
}

void Interrupt::end_call_if_raised() const {
  if (raised_ != nullptr)
    throw HostRaised{raised_};
}

} // namespace tofspec::host
