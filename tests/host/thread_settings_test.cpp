// TOFSPEC_NUM_THREADS and TOFSPEC_THREAD_ELEMENTS as a call reads them: digits
// with blanks around them are a number, a huge one capped (threads at 4096);
// unset or empty is the default; anything else is refused with its text. Digits
// only: a sign, even "+", is refused, as are 0, fractions and exponents. Then
// the limit on a call's threads from the CPUs, the variable and the host, and
// the CPUs a cgroup's quota allows.

#include "thread_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using tofspec::host::default_elements_per_thread;
constexpr unsigned unlimited = std::numeric_limits<unsigned>::max();
constexpr std::size_t most_elements = std::numeric_limits<std::size_t>::max();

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

struct SettingCase {
  const char* name;
  const char* text; // null: unset
  std::optional<unsigned> threads;
  std::optional<std::size_t> elements;
};

const std::string long_text(70, '9');
const std::string long_refused = long_text + "x";

const SettingCase setting_cases[] = {
    {"unset_is_the_default", nullptr, unlimited, default_elements_per_thread},
    {"empty_is_the_default", "", unlimited, default_elements_per_thread},
    {"digits_are_the_number", "4", 4, 4},
    {"blank_before", " 4", 4, 4},
    {"blank_after", "4 ", 4, 4},
    {"blanks_around", "  4  ", 4, 4},
    {"tabs_around", "\t4\t", 4, 4},
    {"leading_zeros", "007", 7, 7},
    {"threads_just_below_their_cap", "4095", 4095, 4095},
    {"threads_at_their_cap", "4096", 4096, 4096},
    {"threads_beyond_their_cap_capped", "4097", 4096, 4097},
    {"beyond_every_integer_capped", "99999999999999999999", 4096, most_elements},
    {"seventy_digits_capped", long_text.c_str(), 4096, most_elements},
    {"zero_refused", "0", std::nullopt, std::nullopt},
    {"zeros_refused", "000", std::nullopt, std::nullopt},
    {"negative_refused", "-1", std::nullopt, std::nullopt},
    {"plus_sign_refused", "+4", std::nullopt, std::nullopt},
    {"letters_refused", "abc", std::nullopt, std::nullopt},
    {"trailing_letter_refused", "4x", std::nullopt, std::nullopt},
    {"exponent_refused", "1e3", std::nullopt, std::nullopt},
    {"fraction_refused", "4.0", std::nullopt, std::nullopt},
    {"hexadecimal_refused", "0x10", std::nullopt, std::nullopt},
    {"two_numbers_refused", "4 4", std::nullopt, std::nullopt},
    {"blanks_alone_refused", " \t", std::nullopt, std::nullopt},
    {"line_break_refused", "4\n", std::nullopt, std::nullopt},
    {"long_text_cut_in_the_message", long_refused.c_str(), std::nullopt, std::nullopt},
};

// The variables of these tests unset again, whatever a test left.
class ThreadSettings : public ::testing::Test {
protected:
  void TearDown() override {
    set_environment("TOFSPEC_NUM_THREADS", nullptr);
    set_environment("TOFSPEC_THREAD_ELEMENTS", nullptr);
  }
};

std::string refusal(const std::string& variable, const std::string& text) {
  return variable + "=" + text.substr(0, 64) + " is not a positive whole number.";
}

TEST_F(ThreadSettings, each_variable_reads_its_text_or_refuses_it) {
  for (const SettingCase& c : setting_cases) {
    SCOPED_TRACE(c.name);
    std::array<char, 128> message{};
    set_environment("TOFSPEC_NUM_THREADS", c.text);
    auto settings = tofspec::host::read_thread_settings(message);
    ASSERT_EQ(settings.has_value(), c.threads.has_value());
    if (settings) {
      EXPECT_EQ(settings->threads, *c.threads);
      EXPECT_EQ(settings->elements_per_thread, default_elements_per_thread);
    } else {
      EXPECT_EQ(message.data(), refusal("TOFSPEC_NUM_THREADS", c.text));
    }
    set_environment("TOFSPEC_NUM_THREADS", nullptr);

    set_environment("TOFSPEC_THREAD_ELEMENTS", c.text);
    settings = tofspec::host::read_thread_settings(message);
    ASSERT_EQ(settings.has_value(), c.elements.has_value());
    if (settings) {
      EXPECT_EQ(settings->elements_per_thread, *c.elements);
      EXPECT_EQ(settings->threads, unlimited);
    } else {
      EXPECT_EQ(message.data(), refusal("TOFSPEC_THREAD_ELEMENTS", c.text));
    }
    set_environment("TOFSPEC_THREAD_ELEMENTS", nullptr);
  }
}

TEST_F(ThreadSettings, both_refused_names_threads_first) {
  set_environment("TOFSPEC_NUM_THREADS", "two");
  set_environment("TOFSPEC_THREAD_ELEMENTS", "-5");
  std::array<char, 128> message{};
  ASSERT_FALSE(tofspec::host::read_thread_settings(message));
  EXPECT_EQ(message.data(), refusal("TOFSPEC_NUM_THREADS", "two"));
}

TEST_F(ThreadSettings, only_the_variables_own_names_are_read) {
  // Names that begin as theirs do, or end where theirs go on, are others'.
  set_environment("TOFSPEC_NUM_THREADS_OLD", "abc");
  set_environment("TOFSPEC_NUM_THREAD", "abc");
  set_environment("TOFSPEC_THREAD_ELEMENTSX", "abc");
  set_environment("TOFSPEC_THREAD_ELEMENTS", "7");
  std::array<char, 128> message{};
  const auto settings = tofspec::host::read_thread_settings(message);
  for (const char* other :
       {"TOFSPEC_NUM_THREADS_OLD", "TOFSPEC_NUM_THREAD", "TOFSPEC_THREAD_ELEMENTSX"})
    set_environment(other, nullptr);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->threads, unlimited);
  EXPECT_EQ(settings->elements_per_thread, 7U);
}

struct LimitCase {
  const char* name;
  unsigned cpus, setting, host;
  unsigned limit;
  bool host_asked;
};

const LimitCase limit_cases[] = {
    {"the_cpus_without_other_limits", 8, unlimited, unlimited, 8, true},
    {"the_variable_below_the_cpus", 8, 3, unlimited, 3, true},
    {"the_host_below_both", 8, 4, 2, 2, true},
    {"the_cpus_below_both", 2, 4096, 64, 2, true},
    {"one_cpu_never_asks_the_host", 1, unlimited, 64, 1, false},
    {"one_thread_asked_for_never_asks_the_host", 8, 1, 64, 1, false},
    {"no_cpus_known_is_one_thread", 0, unlimited, 64, 1, false},
    {"a_host_of_no_threads_is_one_thread", 8, 4, 0, 1, true},
};

TEST(ThreadLimit, fewest_of_cpus_variable_and_host_and_at_least_one) {
  for (const LimitCase& c : limit_cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    const unsigned limit = tofspec::host::thread_limit(c.cpus, c.setting, [&] {
      asked = true;
      return c.host;
    });
    EXPECT_EQ(limit, c.limit);
    EXPECT_EQ(asked, c.host_asked);
  }
}

struct CpuMaxCase {
  const char* name;
  const char* text; // of cpu.max
  std::optional<unsigned> cpus;
};

const CpuMaxCase cpu_max_cases[] = {
    {"max_is_no_quota", "max 100000\n", std::nullopt},
    {"whole_cpus", "200000 100000\n", 2},
    {"a_part_rounds_up", "150000 100000\n", 2},
    {"less_than_one_cpu_is_one", "1000 100000\n", 1},
    {"another_period", "400000 50000\n", 8},
    {"without_its_line_break", "300000 100000", 3},
    {"beyond_the_thread_cap_capped", "99999999999999999999 1000", 4096},
    {"no_period_is_none", "200000\n", std::nullopt},
    {"a_zero_period_is_none", "200000 0\n", std::nullopt},
    {"a_zero_quota_is_none", "0 100000\n", std::nullopt},
    {"a_sign_is_none", "-1 100000\n", std::nullopt},
    {"a_third_field_is_none", "200000 100000 1\n", std::nullopt},
    {"empty_is_none", "", std::nullopt},
};

TEST(CpuQuota, cpu_max_gives_its_quota_in_whole_cpus) {
  for (const CpuMaxCase& c : cpu_max_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tofspec::host::cpu_max_cpus(c.text), c.cpus);
  }
}

struct CgroupCase {
  const char* name;
  const char* text; // of /proc/self/cgroup
  std::optional<std::string_view> path;
};

const CgroupCase cgroup_cases[] = {
    {"unified_alone", "0::/user.slice/session-2.scope\n", "/user.slice/session-2.scope"},
    {"a_container_at_its_root", "0::/\n", "/"},
    {"among_version_one_lines", "12:cpu,cpuacct:/job\n1:name=systemd:/job\n0::/job\n",
     "/job"},
    {"without_its_line_break", "0::/slurm/uid_1000/job_7", "/slurm/uid_1000/job_7"},
    {"a_trailing_slash_dropped", "0::/job/\n", "/job"},
    {"version_one_only_is_none", "4:cpu:/job\n3:cpuset:/\n", std::nullopt},
    {"outside_the_namespace_is_none", "0::/../../other\n", std::nullopt},
    {"a_relative_path_is_none", "0::job\n", std::nullopt},
    {"empty_is_none", "", std::nullopt},
};

TEST(CpuQuota, the_unified_line_gives_the_cgroup) {
  for (const CgroupCase& c : cgroup_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tofspec::host::cgroup_path(c.text), c.path);
  }
}

// The quota of the machine that runs this: whatever it is, read once, and a cap
// on the CPUs.
TEST(CpuQuota, caps_the_process_cpus) {
  const std::optional<unsigned> quota = tofspec::host::quota_cpus();
  EXPECT_EQ(tofspec::host::quota_cpus(), quota);
  if (quota) {
    EXPECT_GE(*quota, 1U);
    EXPECT_LE(tofspec::host::process_cpus(), *quota);
  }
}

#if defined(__linux__)
// The calling thread's mask narrowed to its first CPU while this lives.
class OneCpu {
public:
  explicit OneCpu(const cpu_set_t& saved) : saved_(saved) {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  }
  ~OneCpu() { sched_setaffinity(0, sizeof saved_, &saved_); }
  OneCpu(const OneCpu&) = delete;
  OneCpu& operator=(const OneCpu&) = delete;

private:
  cpu_set_t saved_;
};

TEST(ProcessCpus, are_those_of_the_affinity_mask) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  const auto count = std::min(static_cast<unsigned>(CPU_COUNT(&mask)),
                              tofspec::host::quota_cpus().value_or(CPU_SETSIZE));
  EXPECT_EQ(tofspec::host::process_cpus(), count);
  {
    const OneCpu one(mask);
    EXPECT_EQ(tofspec::host::process_cpus(), 1U);
  }
  EXPECT_EQ(tofspec::host::process_cpus(), count);
}
#endif

TEST(ProcessCpus, at_least_one_and_at_most_the_hardware_has) {
  const unsigned cpus = tofspec::host::process_cpus();
  EXPECT_GE(cpus, 1U);
  if (std::thread::hardware_concurrency() != 0) {
    EXPECT_LE(cpus, std::thread::hardware_concurrency());
  }
}

} // namespace
