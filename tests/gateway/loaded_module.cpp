#include "loaded_module.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace gateway_testing {

const std::vector<std::string>& module_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    std::istringstream list(TOFSPEC_TESTHOST_MODULES);
    for (std::string name; std::getline(list, name, ',');)
      if (!name.empty())
        out.push_back(name);
    return out;
  }();
  return names;
}

namespace {

// Loads a module as the host's loader does and finds its mexFunction, and the
// thread count where it has one.
void load_from(const std::string& path, LoadedModule& m) {
#if defined(_WIN32)
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr)
    throw std::runtime_error("cannot load " + path + ": error " +
                             std::to_string(GetLastError()));
  const auto symbol = [library](const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(library, name));
  };
#else
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
  const auto symbol = [library](const char* name) { return dlsym(library, name); };
#endif
  void* entry = symbol("mexFunction");
  if (entry == nullptr)
    throw std::runtime_error(path + " has no mexFunction");
  m.entry = reinterpret_cast<testhost::MexFunction>(entry);
  m.threads_started =
      reinterpret_cast<std::uint64_t (*)()>(symbol("tofspec_threads_started"));
}

} // namespace

const LoadedModule& load(const char* name) {
  static std::mutex guard;
  static std::map<std::string, LoadedModule> loaded;
  const std::lock_guard lock(guard);
  if (const auto at = loaded.find(name); at != loaded.end())
    return at->second;
  // The shipped modules may stand in for the ones built on the stand-in host
  // (tools/wine_modules.sh): TOFSPEC_MODULE_DIR and TOFSPEC_MODULE_SUFFIX name them.
  const char* dir = std::getenv("TOFSPEC_MODULE_DIR");
  const char* suffix = std::getenv("TOFSPEC_MODULE_SUFFIX");
  const std::string path =
      std::string(dir != nullptr ? dir : TOFSPEC_TESTHOST_MODULE_DIR) + "/" + name +
      (suffix != nullptr ? suffix : TOFSPEC_TESTHOST_MODULE_SUFFIX);
  LoadedModule m;
  m.name = name;
  load_from(path, m);
  m.texts = testhost::module_texts(TOFSPEC_MODULE_TABLE, name);
  return loaded.emplace(name, std::move(m)).first->second;
}

void set_environment(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
#endif
}

} // namespace gateway_testing
