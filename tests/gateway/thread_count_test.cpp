// The threads a call over many spectra starts, as the module counts them: one
// per block of columns but the caller's own, as few as TOFSPEC_NUM_THREADS, the
// host's maxNumCompThreads and the CPUs this process may run on allow. The CPU
// set is narrowed in this process itself (Linux), around the one call, or from
// outside (ctest gateway.thread_count_under_taskset).

#include "loaded_module.h"
#include "thread_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using gateway_testing::set_environment;

#if defined(__linux__)
cpu_set_t current_mask() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  EXPECT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  return mask;
}

// The calling thread's mask narrowed to its first n CPUs while this lives.
class FirstCpus {
public:
  explicit FirstCpus(unsigned n) : saved_(current_mask()) {
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE && n > 0; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &first);
        --n;
      }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
  }
  ~FirstCpus() { sched_setaffinity(0, sizeof saved_, &saved_); }
  FirstCpus(const FirstCpus&) = delete;
  FirstCpus& operator=(const FirstCpus&) = delete;

private:
  cpu_set_t saved_;
};
#endif

// The CPU set's, within the cgroup's quota where one is set.
unsigned cpus_available() {
#if defined(__linux__)
  const cpu_set_t mask = current_mask();
  const auto cpus = static_cast<unsigned>(CPU_COUNT(&mask));
#else
  const unsigned cpus = std::max(1U, std::thread::hardware_concurrency());
#endif
  return std::min(cpus, tofspec::host::quota_cpus().value_or(cpus));
}

struct CountCase {
  const char* name;
  const char* elements; // TOFSPEC_THREAD_ELEMENTS; null: unset
  const char* threads;  // TOFSPEC_NUM_THREADS; null: unset
  unsigned host;        // maxNumCompThreads
  unsigned cpus;        // the CPU set narrowed to this many; 0: as it is
  unsigned limit;       // the threads the rest allows, before the CPUs and spectra
};

constexpr unsigned spectra = 9;
constexpr unsigned unlimited = 4096;

// Nine spectra of five points: with one element per thread, a thread for each
// spectrum after the first, which the host's thread runs before the others.
const CountCase count_cases[] = {
    {"small_calls_start_none", nullptr, nullptr, 64, 0, 1},
    {"every_cpu_without_limits", "1", nullptr, 64, 0, spectra - 1},
    {"the_variable_caps", "1", "3", 64, 0, 3},
    {"the_variable_with_blanks_caps", "1", " 2\t", 64, 0, 2},
    {"a_huge_variable_is_the_cap", "1", "99999999999999999999", 64, 0, unlimited},
    {"one_thread_starts_none", "1", "1", 64, 0, 1},
    {"the_host_caps", "1", nullptr, 2, 0, 2},
    {"a_parfor_worker_starts_none", "1", nullptr, 1, 0, 1},
    {"the_cpu_set_caps", "1", nullptr, 64, 2, unlimited},
    {"one_cpu_starts_none", "1", nullptr, 64, 1, unlimited},
    {"the_fewest_wins", "1", "6", 4, 3, 4},
};

TEST(ThreadCount, a_call_starts_the_threads_its_limits_allow) {
  const auto& gradone = gateway_testing::load("gradone");
  if (gradone.threads_started == nullptr)
    GTEST_SKIP() << "these modules do not count their threads";
  const std::vector<double> x{1, 2, 3, 4, 5}, ones(5 * spectra, 1.0);
  std::vector<double> y(5 * spectra);
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] = static_cast<double>(i * i % 17);
  const testhost::Array xs = testhost::column(x);
  const testhost::Array ys = testhost::make(testhost::Kind::real_double, 5, spectra, y);
  const testhost::Array es =
      testhost::make(testhost::Kind::real_double, 5, spectra, ones);
  for (const CountCase& c : count_cases) {
    SCOPED_TRACE(c.name);
    unsigned cpus = cpus_available();
#if defined(__linux__)
    std::optional<FirstCpus> narrowed;
    if (c.cpus > 0) {
      narrowed.emplace(c.cpus);
      cpus = std::min(cpus, c.cpus);
    }
#else
    if (c.cpus > 0)
      continue; // no CPU set to narrow
#endif
    set_environment("TOFSPEC_THREAD_ELEMENTS", c.elements);
    set_environment("TOFSPEC_NUM_THREADS", c.threads);
    testhost::set_host_threads(static_cast<int>(c.host));
    const std::uint64_t before = gradone.threads_started();
    const testhost::Result r =
        testhost::call(gradone.entry, 2, {xs.get(), ys.get(), es.get()});
    const std::uint64_t started = gradone.threads_started() - before;
    testhost::set_host_threads(64);
    set_environment("TOFSPEC_THREAD_ELEMENTS", nullptr);
    set_environment("TOFSPEC_NUM_THREADS", nullptr);
    EXPECT_FALSE(r.raised) << r.text;
    EXPECT_TRUE(r.findings.empty());
    const unsigned threads = std::min({c.limit, spectra - 1, std::max(1U, cpus)});
    EXPECT_EQ(started, threads - 1);
  }
}

} // namespace
