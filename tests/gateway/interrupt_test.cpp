// A user's interrupt during a call over a matrix of spectra on several threads:
// only the host's thread asks for it (between its own spectra and while it waits
// for the others), every thread stops before its next spectrum, and the call
// ends with what the host raised, its outputs let go. The stand-in host raises
// it at the n-th question; under ThreadSanitizer (make test runs this binary so
// built too) the stop is also checked for races.

#include "loaded_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using gateway_testing::set_environment;

constexpr std::size_t rows = 50, spectra = 64;

struct InterruptCase {
  const char* name;
  const char* module;
  // The question that the host answers with its interrupt.
  std::int64_t at;
};

// gradone sizes its outputs once and runs its spectra after the first on
// threads; gridcopy with a grid per spectrum sizes each on threads first.
const InterruptCase interrupt_cases[] = {
    {"at_the_first_spectrum_of_the_host_thread", "gradone", 1},
    {"at_a_later_spectrum_of_the_host_thread", "gradone", 3},
    {"while_the_threads_size_the_outputs", "gridcopy", 1},
};

testhost::Array matrix(std::size_t r, double scale) {
  std::vector<double> v(r * spectra);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = scale * static_cast<double>(i % r) + static_cast<double>(i / r);
  return testhost::make(testhost::Kind::real_double, r, spectra, v);
}

TEST(Interrupt, ends_a_matrix_call_with_the_hosts_interrupt_and_nothing_left) {
  // Modules built on a host's own mex.h, as shipped (the Windows ones that these
  // tests load through forwarders), have no way to ask and run to their end;
  // only the stand-in's own builds count their threads.
  if (gateway_testing::load("gradone").threads_started == nullptr)
    GTEST_SKIP() << "these modules are built on a host's own mex.h, which has no way "
                    "to ask for an interrupt";
  const testhost::Array y = matrix(rows, 0.5), e = matrix(rows, 0.01);
  std::vector<double> boundaries(rows + 1);
  for (std::size_t i = 0; i <= rows; ++i)
    boundaries[i] = static_cast<double>(i);
  const testhost::Array x = testhost::column(boundaries);
  const testhost::Array points =
      testhost::column(std::vector<double>(boundaries.begin(), boundaries.end() - 1));
  const testhost::Array xout = matrix(11, 5.0);
  // A thread for every few spectra.
  set_environment("TOFSPEC_THREAD_ELEMENTS", "1");
  set_environment("TOFSPEC_NUM_THREADS", "4");
  for (const InterruptCase& c : interrupt_cases) {
    SCOPED_TRACE(c.name);
    const auto& m = gateway_testing::load(c.module);
    const std::vector<const mxArray*> inputs =
        std::string(c.module) == "gridcopy"
            ? std::vector<const mxArray*>{x.get(), y.get(), e.get(), xout.get()}
            : std::vector<const mxArray*>{points.get(), y.get(), e.get()};
    const std::int64_t asked = testhost::interrupt_questions();
    const testhost::Result whole = testhost::call(m.entry, 2, inputs);
    EXPECT_FALSE(whole.raised) << whole.text;
    EXPECT_GT(testhost::interrupt_questions(), asked);

    const std::int64_t live = testhost::live_arrays();
    testhost::set_interrupt_after(c.at);
    const testhost::Result r = testhost::call(m.entry, 2, inputs);
    testhost::set_interrupt_after(0);
    EXPECT_TRUE(r.host_fault);
    EXPECT_EQ(r.text, "interrupted");
    EXPECT_EQ(r.printed, "");
    EXPECT_EQ(r.findings, std::vector<std::string>{});
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_EQ(testhost::live_arrays(), live);
  }
  set_environment("TOFSPEC_THREAD_ELEMENTS", nullptr);
  set_environment("TOFSPEC_NUM_THREADS", nullptr);
}

} // namespace
