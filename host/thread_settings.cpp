#include "thread_settings.h"

#include "host_texts.h"
#include "line.h"

#include "base/portability.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <unistd.h>
#endif
// CPU_COUNT needs glibc's (or musl's) GNU extensions, which g++ and clang++
// turn on for C++ on Linux.
#if defined(__linux__) && defined(CPU_COUNT)
#define TOFSPEC_CPU_AFFINITY 1
#else
#define TOFSPEC_CPU_AFFINITY 0
#endif

#if defined(TOFSPEC_COUNT_THREADS)
#include <atomic>
#include <cstdint>
#endif

namespace tofspec::host {

namespace {

struct Variable {
  const char* name;
  const char* text; // the refusal's first piece, "<name>="
  std::size_t unset;
  std::size_t cap;
};

constexpr Variable threads_variable{"TOFSPEC_NUM_THREADS", texts::frame::num_threads,
                                    std::numeric_limits<unsigned>::max(), most_threads};
constexpr Variable elements_variable{
    "TOFSPEC_THREAD_ELEMENTS", texts::frame::thread_elements, default_elements_per_thread,
    std::numeric_limits<std::size_t>::max()};

constexpr bool names(const Variable& v) {
  const std::string_view text(v.text), name(v.name);
  return text.size() == name.size() + 1 && text.substr(0, name.size()) == name &&
         text.back() == '=';
}
static_assert(names(threads_variable) && names(elements_variable));

// Of a refused value: enough to recognise it, and room for the rest of the text.
constexpr std::size_t shown_characters = 64;

std::optional<std::size_t> read(const Variable& v, const char* text) {
  return parse_setting(text, v.unset, v.cap);
}

// Digits alone, their number at most cap; null for anything else and for 0.
std::optional<std::uint64_t> whole_number(std::string_view digits, std::uint64_t cap) {
  if (digits.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    value = value > (cap - std::min(cap, digit)) / 10 ? cap : value * 10 + digit;
  }
  if (value == 0)
    return std::nullopt;
  return value;
}

constexpr std::array<const Variable*, 2> variables{&threads_variable, &elements_variable};
constexpr std::string_view common_prefix = "TOFSPEC_";
static_assert(std::string_view(threads_variable.name).starts_with(common_prefix) &&
              std::string_view(elements_variable.name).starts_with(common_prefix));

// Each variable's value as getenv gives it, the first "<name>=" in the
// environment. On Linux one pass over the environment finds both, where getenv
// would pass over all of it once for each: at every call of a small spectrum,
// that second pass is a cost of its own.
std::array<const char*, variables.size()> variable_values() {
  std::array<const char*, variables.size()> values{};
#if defined(__linux__)
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    if (text[0] != common_prefix[0] ||
        std::strncmp(text, common_prefix.data(), common_prefix.size()) != 0)
      continue;
    for (std::size_t v = 0; v < variables.size(); ++v) {
      const std::string_view wanted(variables[v]->text); // "<name>="
      if (values[v] == nullptr && std::strncmp(text, wanted.data(), wanted.size()) == 0)
        values[v] = text + wanted.size();
    }
  }
#else
  for (std::size_t v = 0; v < variables.size(); ++v)
    values[v] = std::getenv(variables[v]->name);
#endif
  return values;
}

} // namespace

std::optional<std::size_t> parse_setting(const char* text, std::size_t unset,
                                         std::size_t cap) {
  if (text == nullptr || *text == '\0')
    return unset;
  std::string_view digits(text);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!digits.empty() && blank(digits.front()))
    digits.remove_prefix(1);
  while (!digits.empty() && blank(digits.back()))
    digits.remove_suffix(1);
  const auto value = whole_number(digits, cap);
  if (!value)
    return std::nullopt;
  return static_cast<std::size_t>(*value);
}

std::optional<ThreadSettings>
read_thread_settings(std::array<char, message_capacity>& message) {
  ThreadSettings settings;
  const auto values = variable_values();
  for (std::size_t k = 0; k < variables.size(); ++k) {
    const Variable* v = variables[k];
    const char* text = values[k];
    const auto value = read(*v, text);
    if (!value) {
      Line(message) << v->text << std::string_view(text).substr(0, shown_characters)
                    << texts::frame::not_a_count;
      return std::nullopt;
    }
    if (v == &threads_variable)
      settings.threads = static_cast<unsigned>(*value);
    else
      settings.elements_per_thread = *value;
  }
  return settings;
}

namespace {

unsigned affinity_cpus() {
#if TOFSPEC_CPU_AFFINITY
  // The calling thread's mask, which the threads it starts inherit.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1U, std::thread::hardware_concurrency());
}

#if defined(__linux__)
// A small file of the kernel's whole, or empty where it cannot be read.
std::string small_file(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    std::array<char, 512> chunk{};
    std::size_t got = 0;
    while (text.size() < 65536 &&
           (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
      text.append(chunk.data(), got);
    std::fclose(file);
  }
  return text;
}

std::optional<unsigned> read_quota_cpus() {
  const std::string cgroups = small_file("/proc/self/cgroup");
  const auto path = cgroup_path(cgroups);
  if (!path)
    return std::nullopt;
  // A cgroup runs within the quota of each cgroup above it, up to the root of
  // the mount, which has no cpu.max (in a container, its own cgroup's).
  const std::string root = "/sys/fs/cgroup";
  std::string folder = root + std::string(*path == "/" ? std::string_view() : *path);
  std::optional<unsigned> fewest;
  for (;;) {
    if (const auto cpus = cpu_max_cpus(small_file(folder + "/cpu.max")))
      fewest = std::min(fewest.value_or(*cpus), *cpus);
    if (folder.size() <= root.size())
      break;
    folder.erase(folder.rfind('/'));
  }
  return fewest;
}
#endif

} // namespace

std::optional<unsigned> cpu_max_cpus(std::string_view cpu_max) {
  while (!cpu_max.empty() && (cpu_max.back() == '\n' || cpu_max.back() == ' '))
    cpu_max.remove_suffix(1);
  const auto space = cpu_max.find(' ');
  if (space == std::string_view::npos)
    return std::nullopt;
  const auto quota =
      whole_number(cpu_max.substr(0, space), std::numeric_limits<std::uint64_t>::max());
  const auto period =
      whole_number(cpu_max.substr(space + 1), std::numeric_limits<std::uint64_t>::max());
  if (!quota || !period)
    return std::nullopt;
  const std::uint64_t cpus = *quota / *period + (*quota % *period != 0 ? 1 : 0);
  return static_cast<unsigned>(std::min<std::uint64_t>(cpus, most_threads));
}

std::optional<std::string_view> cgroup_path(std::string_view proc_cgroup) {
  constexpr std::string_view unified = "0::";
  while (!proc_cgroup.empty()) {
    const auto end = std::min(proc_cgroup.find('\n'), proc_cgroup.size());
    const std::string_view line = proc_cgroup.substr(0, end);
    proc_cgroup.remove_prefix(std::min(end + 1, proc_cgroup.size()));
    if (line.substr(0, unified.size()) != unified)
      continue;
    std::string_view path = line.substr(unified.size());
    if (path.empty() || path.front() != '/' || path.find("/..") != std::string_view::npos)
      return std::nullopt;
    while (path.size() > 1 && path.back() == '/')
      path.remove_suffix(1);
    return path;
  }
  return std::nullopt;
}

std::optional<unsigned> quota_cpus() {
#if defined(__linux__)
  static const std::optional<unsigned> cpus = [] {
    // Never a failed call for want of a few bytes: no quota known, then.
    try {
      return read_quota_cpus();
    } catch (...) {
      return std::optional<unsigned>();
    }
  }();
  return cpus;
#else
  return std::nullopt;
#endif
}

unsigned process_cpus() {
  const unsigned cpus = affinity_cpus();
  const auto quota = quota_cpus();
  return quota ? std::max(1U, std::min(cpus, *quota)) : cpus;
}

#if defined(TOFSPEC_COUNT_THREADS)
namespace {
std::atomic<std::uint64_t> threads_started{0};
}

void thread_started() {
  ++threads_started;
}

extern "C" TOFSPEC_EXPORT std::uint64_t tofspec_threads_started() {
  return threads_started.load();
}
#endif

} // namespace tofspec::host
