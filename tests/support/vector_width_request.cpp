// A test program run with TOFSPEC_VECTOR_WIDTH naming a width this processor does
// not have (ctest's entries per width) runs nothing: it says why and exits with
// the code ctest reads as skipped. The kernels would run at the baseline width,
// so their passing would prove nothing about the width asked for. Otherwise it
// names the width the loops run at.

#include "base/vector_width.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int skipped = 77;

class VectorWidthRequest : public ::testing::Environment {
public:
  void SetUp() override {
    if (!tofspec::vector_width_refused()) {
      // Which copy of the loops these tests ran (make cross reads it).
      std::printf(
          "Vector width: %s\n",
          std::string(tofspec::vector_width_name(tofspec::vector_width())).c_str());
      return;
    }
    std::string has;
    for (int w = 0; w <= static_cast<int>(tofspec::processor_vector_width()); ++w)
      has +=
          std::string(w == 0 ? "" : ", ") +
          std::string(tofspec::vector_width_name(static_cast<tofspec::VectorWidth>(w)));
    std::printf("Skipped: TOFSPEC_VECTOR_WIDTH=%s is not a width this processor has "
                "(it has %s).\n",
                std::string(tofspec::vector_width_request()).c_str(), has.c_str());
    std::fflush(stdout);
    std::_Exit(skipped);
  }
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new VectorWidthRequest);

} // namespace
