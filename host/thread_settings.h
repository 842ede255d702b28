#pragma once
// How many threads a call over many spectra may use, from what the user and the
// machine say: TOFSPEC_NUM_THREADS caps the threads, TOFSPEC_THREAD_ELEMENTS sets
// the elements of y per thread below which one more does not pay, and the call
// may not run on more CPUs than this process may run on. The variables are read
// once at the start of every call, as users and tests change them within a
// session; a value that is
// not a positive whole number ends every call (run/run.cpp), never silently
// meaning the default. No host header: the tests call these as they stand.

#include "line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace tofspec::host {

inline constexpr std::size_t most_threads = 4096;
// Below about this many elements of y per thread, starting and joining one
// more thread costs more than it saves (bench/spectra_threads.m measures it).
inline constexpr std::size_t default_elements_per_thread = 100000;

// The value of such a variable: unset (null) or empty gives unset; digits
// with blanks (spaces, tabs) around them give their number, at most cap (so
// however many digits they have); anything else, 0, a sign ("+4" too), a
// fraction or exponent, or blanks alone, gives none.
std::optional<std::size_t> parse_setting(const char* text, std::size_t unset,
                                         std::size_t cap);

// The two variables as one call reads them.
struct ThreadSettings {
  // TOFSPEC_NUM_THREADS: unlimited when unset.
  unsigned threads = std::numeric_limits<unsigned>::max();
  // TOFSPEC_THREAD_ELEMENTS: the default when unset.
  std::size_t elements_per_thread = default_elements_per_thread;
};

// Both variables as they are now, read once for the whole call; null when either
// is refused, TOFSPEC_NUM_THREADS first, and message then holds
// "TOFSPEC_NUM_THREADS=abc is not a positive whole number." (a value longer
// than 64 characters cut there).
std::optional<ThreadSettings>
read_thread_settings(std::array<char, message_capacity>& message);

// The CPUs this process may run on: on Linux those of its affinity mask (taskset,
// cgroups' cpusets, a batch system's share of a node), elsewhere or when that
// cannot be read the hardware's threads, and no more than its CPU quota allows
// (quota_cpus); at least 1.
unsigned process_cpus();

// The CPUs a cgroup v2 quota allows, from the text of its cpu.max, "<quota>
// <period>" in microseconds: quota / period rounded up, at most most_threads.
// Null for "max <period>" (no quota) and for any other text.
std::optional<unsigned> cpu_max_cpus(std::string_view cpu_max);
// A process's cgroup v2 path ("/" or "/a/b") from the text of its
// /proc/<pid>/cgroup, the "0::" line's; null without one, or for a path that
// leaves its namespace's root ("/../x").
std::optional<std::string_view> cgroup_path(std::string_view proc_cgroup);
// The fewest CPUs that the quotas of this process's cgroup and of the cgroups
// above it allow (Linux, cgroup v2 under /sys/fs/cgroup); null where none is set
// or none can be read. Read once per process: a batch job's or a container's
// quota is set before it starts.
std::optional<unsigned> quota_cpus();

// Threads a call may use: the fewest of cpus, setting and the host's own
// setting, at least 1. host_setting() is asked only while more than one thread
// remains, since MATLAB's maxNumCompThreads costs a call into the interpreter.
template <class HostSetting>
unsigned thread_limit(unsigned cpus, unsigned setting, HostSetting host_setting) {
  unsigned limit = std::min(cpus, setting);
  if (limit > 1)
    limit = std::min<unsigned>(limit, host_setting());
  return std::max(1U, limit);
}

// Counts each thread a call starts, for the tests on the stand-in host, whose
// modules are built with TOFSPEC_COUNT_THREADS and export the count as
// tofspec_threads_started (tests/gateway/thread_count_test.cpp); nothing
// elsewhere.
#if defined(TOFSPEC_COUNT_THREADS)
void thread_started();
#else
inline void thread_started() {}
#endif

} // namespace tofspec::host
