// A test program run with TOFSPEC_VECTOR_WIDTH naming a width this processor does
// not have, or no width (ctest's entries per width), runs nothing: it says why and
// exits with the code ctest reads as skipped. The kernels would run at the
// baseline width, so their passing would prove nothing about the width asked for.
// Otherwise it requires the width asked for (in any case) to be the width the
// loops run at and the copy that dispatch() calls, and names that copy.

#include "base/vector_width.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int skipped = 77;

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

class VectorWidthRequest : public ::testing::Environment {
public:
  void SetUp() override {
    const std::string request(tofspec::vector_width_request());
    if (!tofspec::vector_width_refused()) {
      const tofspec::VectorWidth copy =
          tofspec::dispatch([](auto tag) { return decltype(tag)::width; });
      const std::string ran(tofspec::vector_width_name(copy));
      EXPECT_EQ(tofspec::vector_width_name(tofspec::vector_width()), ran);
      if (!request.empty()) {
        EXPECT_EQ(ran, lower_case(request)) << "TOFSPEC_VECTOR_WIDTH=" << request;
      }
      // Which copy of the loops these tests ran (make cross reads it).
      std::printf("Vector width: %s\n", ran.c_str());
      return;
    }
    std::string has;
    for (int w = 0; w <= static_cast<int>(tofspec::processor_vector_width()); ++w)
      has +=
          std::string(w == 0 ? "" : ", ") +
          std::string(tofspec::vector_width_name(static_cast<tofspec::VectorWidth>(w)));
    if (tofspec::vector_width_verdict() == tofspec::VectorWidthVerdict::lacking)
      std::printf("Skipped: TOFSPEC_VECTOR_WIDTH=%s is not a width this processor has "
                  "(it has %s).\n",
                  request.c_str(), has.c_str());
    else
      std::printf("Skipped: TOFSPEC_VECTOR_WIDTH=%s is not a width (this processor "
                  "has %s).\n",
                  request.c_str(), has.c_str());
    std::fflush(stdout);
    std::_Exit(skipped);
  }
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new VectorWidthRequest);

} // namespace
