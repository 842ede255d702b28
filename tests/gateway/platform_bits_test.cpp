// The same bits on every platform: decoded calls of each module, their outputs
// folded into one digest per module (NaNs as one value: which NaN an operation
// passes on is the compiler's choice). TOFSPEC_BITS_WRITE=<file> writes the
// digests; TOFSPEC_BITS_COMPARE=<file> compares with digests another build wrote
// (make cross: the x86-64 g++ build's, on ARM64 and Windows). Modules named in
// TOFSPEC_BITS_LIBM (comma-separated) take values from the C library's exp, log,
// pow, sin or cos, whose last bits differ between libraries: their match is
// printed, not required. Without either file the test only runs the calls.

#include "decode.h"
#include "loaded_module.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Digest {
  std::uint64_t hash = 14695981039346656037ULL;
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      hash ^= (word >> (8 * i)) & 0xff;
      hash *= 1099511628211ULL;
    }
  }
};

// The digest of the first 40 decoded calls of one module that return normally,
// from a fixed stream of bytes: mt19937's raw output is the same everywhere (its
// distributions are not).
std::uint64_t digest_of(const gateway_testing::LoadedModule& m, int& returned) {
  std::mt19937 random(2026);
  Digest d;
  returned = 0;
  for (int i = 0; i < 20000 && returned < 40; ++i) {
    std::vector<std::uint8_t> bytes(64);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(random() & 0xff);
    bytes[0] = bytes[1] = 0;
    const fuzzing::Call c = fuzzing::decode(bytes, m.texts, true);
    const testhost::Result r = testhost::call(m.entry, c.nlhs, c.pointers());
    if (r.raised)
      continue;
    ++returned;
    d.add(static_cast<std::uint64_t>(i));
    for (const auto& out : r.outputs) {
      const std::size_t n = mxGetNumberOfElements(out.get());
      const double* v = mxGetPr(out.get());
      d.add(n);
      for (std::size_t k = 0; k < n; ++k)
        d.add(std::isnan(v[k]) ? 1 : std::bit_cast<std::uint64_t>(v[k]));
    }
  }
  return d.hash;
}

// Whether name is one of the comma-separated names in list.
bool listed(const std::string& list, const std::string& name) {
  std::istringstream names(list);
  for (std::string item; std::getline(names, item, ',');)
    if (item == name)
      return true;
  return false;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? "" : v;
}

TEST(PlatformBits, decoded_calls_give_the_digests_of_another_build) {
  std::map<std::string, std::uint64_t> digests;
  std::ostringstream written;
  for (const std::string& name : gateway_testing::module_names()) {
    int returned = 0;
    digests[name] = digest_of(gateway_testing::load(name), returned);
    // A digest of refusals alone would compare no computed bit.
    EXPECT_GT(returned, 0) << "no decoded call of " << name
                           << " returned normally; its digest holds no output";
    written << name << ' ' << std::hex << digests[name] << std::dec << '\n';
  }
  if (const std::string out = env("TOFSPEC_BITS_WRITE"); !out.empty()) {
    std::ofstream(out) << written.str();
  }
  const std::string in = env("TOFSPEC_BITS_COMPARE");
  if (in.empty())
    return;
  std::ifstream reference(in);
  ASSERT_TRUE(reference) << "cannot read " << in;
  const std::string libm = env("TOFSPEC_BITS_LIBM");
  std::string name;
  std::uint64_t want = 0;
  int compared = 0;
  while (reference >> name >> std::hex >> want >> std::dec) {
    ASSERT_EQ(digests.count(name), 1u) << name << " is not a module of this build";
    ++compared;
    if (listed(libm, name)) {
      std::printf("note: %s %s the bits of %s (C library values)\n", name.c_str(),
                  digests[name] == want ? "gives" : "does not give", in.c_str());
      continue;
    }
    EXPECT_EQ(digests[name], want) << name << " does not give the bits of " << in;
  }
  EXPECT_EQ(compared, static_cast<int>(digests.size()));
}

} // namespace
