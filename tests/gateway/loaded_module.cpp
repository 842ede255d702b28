#include "loaded_module.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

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

const LoadedModule& load(const std::string& name) {
  static std::mutex guard;
  static std::map<std::string, LoadedModule> loaded;
  const std::lock_guard lock(guard);
  if (const auto at = loaded.find(name); at != loaded.end())
    return at->second;
  const std::string path = std::string(TOFSPEC_TESTHOST_MODULE_DIR) + "/" + name + ".so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
  void* entry = dlsym(library, "mexFunction");
  if (entry == nullptr)
    throw std::runtime_error(path + " has no mexFunction");
  LoadedModule m;
  m.name = name;
  m.entry = reinterpret_cast<testhost::MexFunction>(entry);
  m.texts = testhost::module_texts(TOFSPEC_MODULE_TABLE, name);
  return loaded.emplace(name, std::move(m)).first->second;
}

} // namespace gateway_testing
