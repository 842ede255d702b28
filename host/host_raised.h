#pragma once
// Calls into the host that may raise the host's own exceptions (its allocator,
// its interpreter, its console). Whatever the host raises there comes out of
// host_call wrapped in HostRaised, so that run() can tell it from the module's
// own failures and hand it back to the host unchanged once the frame is gone.
// std::bad_alloc passes as it is: an allocation failure, whoever raised it.

#include <exception>
#include <new>

namespace tofspec::host {

struct HostRaised {
  std::exception_ptr raised;
};

template <class Call> decltype(auto) host_call(Call&& call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    throw HostRaised{std::current_exception()};
  }
}

} // namespace tofspec::host
