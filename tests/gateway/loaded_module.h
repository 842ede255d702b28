#pragma once
// The modules built against the stand-in host, loaded at run time as an
// interpreter loads them, so one test binary can call every module.

#include "module_table.h"
#include "testhost.h"

#include <string>
#include <vector>

namespace gateway_testing {

// Every module of the build (every gateways/*.cpp).
const std::vector<std::string>& module_names();

struct LoadedModule {
  std::string name;
  testhost::MexFunction entry = nullptr;
  testhost::ModuleTexts texts;
};

// Loads build/testhost/<name>.so (.dll on Windows; or where TOFSPEC_MODULE_DIR
// and TOFSPEC_MODULE_SUFFIX say) once and gives its entry and table texts.
const LoadedModule& load(const std::string& name);

} // namespace gateway_testing
