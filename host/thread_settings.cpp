#include "thread_settings.h"

#include "host_texts.h"
#include "line.h"

#include "base/portability.h"

#include <cstdlib>
#include <limits>
#include <string_view>
#include <thread>

#if defined(__linux__)
#include <sched.h>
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

std::size_t read_or_unset(const Variable& v) {
  return read(v, std::getenv(v.name)).value_or(v.unset);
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
  if (digits.empty())
    return std::nullopt;
  std::size_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    const auto digit = static_cast<std::size_t>(c - '0');
    value = value > (cap - std::min(cap, digit)) / 10 ? cap : value * 10 + digit;
  }
  if (value == 0)
    return std::nullopt;
  return value;
}

unsigned threads_setting() {
  return static_cast<unsigned>(read_or_unset(threads_variable));
}

std::size_t elements_per_thread() {
  return read_or_unset(elements_variable);
}

bool thread_setting_refused(std::array<char, message_capacity>& message) {
  for (const Variable* v : {&threads_variable, &elements_variable}) {
    const char* text = std::getenv(v->name);
    if (read(*v, text))
      continue;
    Line(message) << v->text << std::string_view(text).substr(0, shown_characters)
                  << texts::frame::not_a_count;
    return true;
  }
  return false;
}

unsigned process_cpus() {
#if TOFSPEC_CPU_AFFINITY
  // The calling thread's mask, which the threads it starts inherit.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1U, std::thread::hardware_concurrency());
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
