// When the host cannot give the memory a module asks for: std::bad_alloc ends
// the call with the module's "Out of memory.", and an exception of the host's
// own (as GNU Octave's allocator raises) reaches the host unchanged. Either way
// nothing of the call is left alive. A work array that a spectrum cannot have
// beside other threads' is asked for again with the spectrum run alone.

#include "decode.h"
#include "loaded_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <thread>

// Work arrays of the modules come from this binary's operator new (where the
// platform lets a program's own reach the libraries it loads): armed, it fails
// the n-th request of one size made on the thread that armed it, once.
namespace work_memory {
namespace {
std::atomic<std::size_t> failing_size{0};
std::atomic<int> countdown{0};
std::thread::id arming_thread;
std::atomic<bool> fired{false};

void fail_once(std::size_t bytes, int nth) {
  arming_thread = std::this_thread::get_id();
  fired = false;
  countdown = nth;
  failing_size = bytes;
}

// Whether the request failed.
bool disarm() {
  failing_size = 0;
  return fired;
}

void* allocate(std::size_t bytes) {
  if (bytes != 0 && bytes == failing_size.load() &&
      std::this_thread::get_id() == arming_thread && countdown.fetch_sub(1) == 1) {
    fired = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes))
    return p;
  throw std::bad_alloc();
}
} // namespace
} // namespace work_memory

// Every form without an alignment, so that each pair of new and delete meets
// the same allocator (a sanitizer's runtime otherwise sees malloc and delete).
void* operator new(std::size_t bytes) {
  return work_memory::allocate(bytes);
}
void* operator new[](std::size_t bytes) {
  return work_memory::allocate(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return work_memory::allocate(bytes);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& n) noexcept {
  return operator new(bytes, n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

using testhost::AllocationFailure;

// Sets the host's allocation limit and failure for one test.
class ScarceMemory {
public:
  ScarceMemory(std::size_t bytes, AllocationFailure failure) {
    testhost::set_allocation_limit(bytes);
    testhost::set_allocation_failure(failure);
  }
  ~ScarceMemory() {
    testhost::set_allocation_limit(std::size_t{1} << 30);
    testhost::set_allocation_failure(AllocationFailure::bad_alloc);
  }
  ScarceMemory(const ScarceMemory&) = delete;
  ScarceMemory& operator=(const ScarceMemory&) = delete;
};

// A call that the module accepts and that creates its outputs.
fuzzing::Call accepted_call(const testhost::ModuleTexts& m) {
  using testhost::column;
  fuzzing::Call c;
  c.nlhs = m.outputs;
  const auto add = [&](testhost::Array a) { c.inputs.push_back(std::move(a)); };
  add(column({1000, 2000, 3000, 4000, 5000}));
  add(column({1, 2, 3, 4}));
  add(column({1, 1, 2, 2}));
  if (m.name == "gridcopy") {
    add(column({1000, 3000, 5000}));
  } else if (m.name == "gridlay") {
    add(column({1000, 1500, 5000}));
  } else if (m.name == "binmerge") {
    add(column({1000}));
    add(column({2000}));
    add(column({5000}));
  } else if (m.name == "areasum") {
    add(column({1500}));
    add(column({4500}));
  } else if (m.name == "axisconv") {
    add(testhost::text("t"));
    for (const double v : {0.0, 0.0, 10.0, 4.0, 0.5, 0.0})
      add(column({v}));
    add(testhost::text("lam"));
  } else if (m.name == "deglitch") {
    add(column({0, 0, 0, 0}));
    add(column({1, 1, 1, 1}));
  }
  c.inputs.resize(static_cast<std::size_t>(std::max(m.inputs, 0)));
  for (auto& a : c.inputs)
    if (!a)
      a = column({1, 2, 3, 4, 5});
  return c;
}

class HostFailures : public ::testing::TestWithParam<std::string> {
protected:
  const gateway_testing::LoadedModule& module() {
    return gateway_testing::load(GetParam());
  }
};

// Calls that end before the module creates anything end as they would with
// memory to spare; every other call ends with the failure of the host.
TEST_P(HostFailures, no_memory_at_all_ends_every_creating_call_as_the_host_failed) {
  std::mt19937 random(20261221);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 96);
  for (const auto failure :
       {AllocationFailure::bad_alloc, AllocationFailure::host_fault}) {
    int ended_for_memory = 0;
    for (int i = 0; i <= 500; ++i) {
      // Calls decoded from random bytes, and one that the module accepts.
      fuzzing::Call c;
      if (i < 500) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
        for (auto& b : bytes)
          b = static_cast<std::uint8_t>(byte(random));
        c = fuzzing::decode(bytes, module().texts, i % 2 == 0);
      } else {
        c = accepted_call(module().texts);
      }
      const testhost::Result plenty =
          testhost::call(module().entry, c.nlhs, c.pointers());
      const std::int64_t before = testhost::live_arrays();
      // Room for nothing but empty arrays.
      const ScarceMemory scarce(0, failure);
      const testhost::Result r = testhost::call(module().entry, c.nlhs, c.pointers());
      SCOPED_TRACE(c.describe());
      EXPECT_EQ(r.findings, std::vector<std::string>{});
      EXPECT_EQ(testhost::live_arrays(),
                before + static_cast<std::int64_t>(r.outputs.size()));
      EXPECT_NE(r.text, "Internal error.");
      if (r.host_fault) {
        ++ended_for_memory;
        EXPECT_EQ(failure, AllocationFailure::host_fault);
        EXPECT_EQ(r.text.rfind("failed to allocate ", 0), 0u) << r.text;
      } else if (r.text == "Out of memory." && plenty.text != r.text) {
        ++ended_for_memory;
        EXPECT_EQ(failure, AllocationFailure::bad_alloc);
        EXPECT_EQ(r.identifier, "tofspec:" + GetParam() + ":internal");
      } else {
        EXPECT_EQ(r.raised, plenty.raised);
        EXPECT_EQ(r.text, plenty.text);
        EXPECT_EQ(r.identifier, plenty.identifier);
        EXPECT_EQ(r.outputs.size(), plenty.outputs.size());
      }
    }
    EXPECT_GT(ended_for_memory, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, HostFailures,
                         ::testing::ValuesIn(gateway_testing::module_names()),
                         [](const auto& param) { return param.param; });

// gridlay asked for 2.1e9 boundaries, more than the host's gigabyte.
testhost::Result huge_gridlay() {
  const testhost::Array x = testhost::column({0, 1, 2, 3});
  const testhost::Array y = testhost::column({1, 1, 1}), e = testhost::column({1, 1, 1});
  const testhost::Array bounds = testhost::column({0, 1, 2.1e9});
  const std::vector<const mxArray*> inputs = {x.get(), y.get(), e.get(), bounds.get()};
  return testhost::call(gateway_testing::load("gridlay").entry, 3, inputs);
}

TEST(HugeOutputs, bad_alloc_of_the_host_is_out_of_memory) {
  const std::int64_t before = testhost::live_arrays();
  const testhost::Result r = huge_gridlay();
  EXPECT_EQ(r.findings, std::vector<std::string>{});
  EXPECT_TRUE(r.raised);
  EXPECT_FALSE(r.host_fault);
  EXPECT_EQ(r.text, "Out of memory.");
  EXPECT_EQ(r.identifier, "tofspec:gridlay:internal");
  EXPECT_EQ(testhost::live_arrays(), before);
}

TEST(HugeOutputs, the_hosts_own_failure_reaches_the_host_unchanged) {
  const ScarceMemory scarce(std::size_t{1} << 30, AllocationFailure::host_fault);
  const std::int64_t before = testhost::live_arrays();
  const testhost::Result r = huge_gridlay();
  EXPECT_EQ(r.findings, std::vector<std::string>{});
  EXPECT_TRUE(r.host_fault);
  EXPECT_EQ(r.text, "failed to allocate 2100000001 elements of 8 bytes");
  EXPECT_EQ(testhost::live_arrays(), before);
}

} // namespace

// A matrix whose outputs the host cannot give: its own failure, for the size
// of the longest spectrum's columns, however many threads would share the
// spectra and whichever spectrum's grid is the shortest.
TEST(HugeOutputs, a_matrix_ends_as_the_host_failed_at_any_thread_count) {
  constexpr std::size_t rows = 2001, m = 16;
  std::vector<double> x(rows), xout(rows * m), y((rows - 1) * m, 1.0);
  for (std::size_t i = 0; i < rows; ++i)
    x[i] = static_cast<double>(i);
  for (std::size_t j = 0; j < m; ++j)
    for (std::size_t i = 0; i < rows; ++i)
      xout[j * rows + i] =
          j == 0 && i > 10 ? std::numeric_limits<double>::quiet_NaN() : x[i];
  const testhost::Array xs = testhost::column(x);
  const testhost::Array outs = testhost::make(testhost::Kind::real_double, rows, m, xout);
  const testhost::Array ys = testhost::make(testhost::Kind::real_double, rows - 1, m, y);
  const std::vector<const mxArray*> inputs = {xs.get(), ys.get(), ys.get(), outs.get()};
  // Room for the first spectrum's columns of every spectrum, not for the longest.
  const ScarceMemory scarce(8 * 100 * m, AllocationFailure::host_fault);
  const std::string want =
      "failed to allocate " + std::to_string((rows - 1) * m) + " elements of 8 bytes";
  for (const char* threads : {"1", "8", "8"}) {
    SCOPED_TRACE(threads);
    gateway_testing::set_environment("TOFSPEC_NUM_THREADS", threads);
    gateway_testing::set_environment("TOFSPEC_THREAD_ELEMENTS", "1");
    const testhost::Result r =
        testhost::call(gateway_testing::load("gridcopy").entry, 2, inputs);
    EXPECT_TRUE(r.host_fault);
    EXPECT_EQ(r.text, want);
  }
  gateway_testing::set_environment("TOFSPEC_NUM_THREADS", nullptr);
  gateway_testing::set_environment("TOFSPEC_THREAD_ELEMENTS", nullptr);
}

// A work array that a spectrum could not have while other threads held theirs:
// the spectra from it on run again on this thread alone, and the call gives
// what one thread gives. gradone's bin centres for spectrum 2, the second this
// thread asks for (spectrum 1 runs alone first), fail once.
TEST(WorkMemory, a_spectrum_short_of_memory_beside_other_threads_runs_again_alone) {
  const auto& gradone = gateway_testing::load("gradone");
  constexpr std::size_t n = 1237, m = 8;
  std::vector<double> x(n + 1), y(n * m), e(n * m, 1.0);
  for (std::size_t i = 0; i <= n; ++i)
    x[i] = static_cast<double>(i * i);
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] = static_cast<double>(i * i % 17);
  const testhost::Array xs = testhost::column(x);
  const testhost::Array ys = testhost::make(testhost::Kind::real_double, n, m, y);
  const testhost::Array es = testhost::make(testhost::Kind::real_double, n, m, e);
  const std::vector<const mxArray*> inputs = {xs.get(), ys.get(), es.get()};
  gateway_testing::set_environment("TOFSPEC_NUM_THREADS", "1");
  const testhost::Result alone = testhost::call(gradone.entry, 2, inputs);
  ASSERT_FALSE(alone.raised) << alone.text;
  gateway_testing::set_environment("TOFSPEC_NUM_THREADS", "8");
  gateway_testing::set_environment("TOFSPEC_THREAD_ELEMENTS", "1");
  const std::uint64_t before = gradone.threads_started ? gradone.threads_started() : 0;
  work_memory::fail_once(n * sizeof(double), 2);
  const testhost::Result r = testhost::call(gradone.entry, 2, inputs);
  const bool fired = work_memory::disarm();
  const std::uint64_t started =
      gradone.threads_started ? gradone.threads_started() - before : 0;
  gateway_testing::set_environment("TOFSPEC_NUM_THREADS", nullptr);
  gateway_testing::set_environment("TOFSPEC_THREAD_ELEMENTS", nullptr);
  if (!fired || started == 0)
    GTEST_SKIP() << "no work array failed beside another thread here";
  EXPECT_EQ(r.findings, std::vector<std::string>{});
  ASSERT_FALSE(r.raised) << r.text;
  ASSERT_EQ(r.outputs.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s)
    EXPECT_EQ(testhost::values(r.outputs[s].get()),
              testhost::values(alone.outputs[s].get()))
        << "output " << s + 1;
}
