#pragma once
// The modules built against the stand-in host, loaded at run time as an
// interpreter loads them, so one test binary can call every module.

#include "module_table.h"
#include "testhost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gateway_testing {

// Every module of the build (every gateways/*.cpp).
const std::vector<std::string>& module_names();

struct LoadedModule {
  std::string name;
  testhost::MexFunction entry = nullptr;
  // The threads the module has started so far (host/thread_settings.h); null in
  // modules built for a real host.
  std::uint64_t (*threads_started)() = nullptr;
  testhost::ModuleTexts texts;
};

// Loads build/testhost/<name>.so (.dll on Windows; or where TOFSPEC_MODULE_DIR
// and TOFSPEC_MODULE_SUFFIX say) once and gives its entry and table texts.
// The name is a pointer, not a string: g++ 14 warns that a reference returned
// from a call with a temporary string argument may dangle, though the module
// lives for the process.
const LoadedModule& load(const char* name);
inline const LoadedModule& load(const std::string& name) {
  return load(name.c_str());
}

// Sets an environment variable the modules read on every call; null unsets it.
void set_environment(const char* name, const char* value);

} // namespace gateway_testing
