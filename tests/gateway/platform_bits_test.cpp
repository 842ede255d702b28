// The same bits on every platform: decoded calls of each module, their outputs
// folded into one digest per module (NaNs as one value: which NaN an operation
// passes on is the compiler's choice). TOFSPEC_BITS_WRITE=<file> writes the
// digests, each with the calls' outputs; TOFSPEC_BITS_COMPARE=<file> compares with
// what another build wrote (make cross: the x86-64 g++ build's, on every
// platform). Modules named in TOFSPEC_BITS_LIBM (comma-separated) take values
// from the C library's exp, log, pow, sin or cos, whose last bits differ between
// libraries: where their digest differs, the same calls must still return with
// outputs of the same sizes, NaN where the other build has NaN, and every other
// value within libm_tolerance of the other build's; how many differ, and by how
// much, is printed. Besides the decoded calls, a few calls written out reach what
// decoded calls seldom do (gridlay's logarithmic boundaries, each from exp and
// log). Without either file the test only runs the calls.

#include "decode.h"
#include "loaded_module.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A tolerance for values built from the C library's functions: a few units in
// their last place, carried through the modules' arithmetic, stay far below it
// (MinGW-w64's C library gave axisconv's calls 9.9e-16 at most, gridlay's written
// calls 9.2e-14, where a boundary 1 unit off moves the signal of bins 0.1% wide,
// and its exp is off by 1e-13 near exp(600)); a wrong formula or a lost term
// does not.
constexpr double libm_tolerance = 1e-12;

// What the calls of one module returned: per call its number, its
// output count, each output's element count and then its elements' bits, in
// one stream of words.
struct Outputs {
  std::uint64_t digest = 0;
  std::vector<std::uint64_t> words;
};

// Call number i's outputs, into the digest and the words.
void fold(std::uint64_t i, const testhost::Result& r, Digest& d, Outputs& o) {
  d.add(i);
  o.words.push_back(i);
  o.words.push_back(r.outputs.size());
  for (const auto& out : r.outputs) {
    const std::size_t n = mxGetNumberOfElements(out.get());
    const double* v = mxGetPr(out.get());
    d.add(n);
    o.words.push_back(n);
    for (std::size_t k = 0; k < n; ++k) {
      d.add(std::isnan(v[k]) ? 1 : std::bit_cast<std::uint64_t>(v[k]));
      o.words.push_back(std::bit_cast<std::uint64_t>(v[k]));
    }
  }
}

// Calls written out, each a module and its inputs (real columns), made with
// correctly rounded operations only: the same inputs everywhere.
struct WrittenCall {
  const char* module;
  int nlhs;
  std::vector<std::vector<double>> inputs;
};

// A time-of-flight histogram, 10 us bins from 1000 to 20000 us, rebinned onto
// logarithmic bins of 0.1% and 0.02%, and onto a mixed descriptor: thousands of
// boundaries lo e^(q L), and the signal rebinned onto each.
std::vector<WrittenCall> written_calls() {
  std::vector<double> x, y, e;
  for (int i = 0; i <= 1900; ++i)
    x.push_back(1000 + 10 * i);
  for (int i = 0; i < 1900; ++i) {
    y.push_back(1 + (i % 50) / 50.0 + (i % 7) / 14.0);
    e.push_back(0.1 + (i % 3) / 30.0);
  }
  return {
      {"gridlay", 3, {x, y, e, {1000, -1e-3, 20000}}},
      {"gridlay", 3, {x, y, e, {1200, -2e-4, 1500}}},
      {"gridlay", 3, {x, y, e, {1000, -0.01, 3000, 25, 6000, -0.05, 19995}}},
  };
}

// The first 40 decoded calls of one module that return normally, from a fixed
// stream of bytes (mt19937's raw output is the same everywhere, its
// distributions are not), then its written calls, numbered from 20000 on.
Outputs outputs_of(const gateway_testing::LoadedModule& m, int& returned) {
  std::mt19937 random(2026);
  Digest d;
  Outputs o;
  returned = 0;
  constexpr int decoded_calls = 20000;
  for (int i = 0; i < decoded_calls && returned < 40; ++i) {
    std::vector<std::uint8_t> bytes(64);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(random() & 0xff);
    bytes[0] = bytes[1] = 0;
    const fuzzing::Call c = fuzzing::decode(bytes, m.texts, true);
    const testhost::Result r = testhost::call(m.entry, c.nlhs, c.pointers());
    if (r.raised)
      continue;
    ++returned;
    fold(static_cast<std::uint64_t>(i), r, d, o);
  }
  std::uint64_t i = decoded_calls;
  for (const WrittenCall& w : written_calls()) {
    if (m.name != w.module)
      continue;
    std::vector<testhost::Array> arrays;
    std::vector<const mxArray*> pointers;
    for (const auto& v : w.inputs) {
      arrays.push_back(testhost::column(v));
      pointers.push_back(arrays.back().get());
    }
    const testhost::Result r = testhost::call(m.entry, w.nlhs, pointers);
    EXPECT_FALSE(r.raised) << m.name << "'s written call " << i << ": " << r.text;
    fold(i++, r, d, o);
  }
  o.digest = d.hash;
  return o;
}

// Compares the outputs of the same calls value by value (see the top).
void expect_near(const std::string& name, const std::vector<std::uint64_t>& got,
                 const std::vector<std::uint64_t>& want, const std::string& other) {
  std::size_t at = 0, values = 0, differ = 0, far = 0;
  double largest = 0;
  std::uint64_t ulps = 0;
  const auto structure = [&](std::size_t words) {
    return at + words <= got.size() && at + words <= want.size() &&
           std::equal(got.begin() + static_cast<std::ptrdiff_t>(at),
                      got.begin() + static_cast<std::ptrdiff_t>(at + words),
                      want.begin() + static_cast<std::ptrdiff_t>(at));
  };
  while (at < want.size()) {
    ASSERT_TRUE(structure(2)) << name << ": other calls returned than in " << other;
    const std::uint64_t count = want[at + 1];
    at += 2;
    for (std::uint64_t k = 0; k < count; ++k) {
      ASSERT_TRUE(structure(1)) << name << ": outputs of other sizes than in " << other;
      const std::uint64_t n = want[at++];
      ASSERT_LE(at + n, got.size());
      for (std::uint64_t j = 0; j < n; ++j, ++at) {
        const double a = std::bit_cast<double>(got[at]),
                     b = std::bit_cast<double>(want[at]);
        ++values;
        if (std::isnan(a) && std::isnan(b))
          continue;
        if (a == b)
          continue;
        ++differ;
        const double relative = std::abs(a - b) / std::max(std::abs(a), std::abs(b));
        largest = std::max(largest, std::isnan(relative) ? 1.0 : relative);
        // Values of one sign lie as many units in the last place apart as their bits.
        if (std::signbit(a) == std::signbit(b))
          ulps = std::max(ulps,
                          got[at] > want[at] ? got[at] - want[at] : want[at] - got[at]);
        if (!(relative <= libm_tolerance))
          ++far;
      }
    }
  }
  EXPECT_EQ(at, got.size()) << name << ": more calls returned than in " << other;
  EXPECT_EQ(far, 0u) << name << ": " << far << " values differ from " << other
                     << " by more than " << libm_tolerance << " (relative)";
  std::printf("note: %s: %zu of %zu values differ from %s (C library values), by at "
              "most %.3g relative (%llu units in the last place)\n",
              name.c_str(), differ, values, other.c_str(), largest,
              static_cast<unsigned long long>(ulps));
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

TEST(PlatformBits, decoded_and_written_calls_give_the_digests_of_another_build) {
  std::map<std::string, Outputs> outputs;
  std::ostringstream written;
  for (const std::string& name : gateway_testing::module_names()) {
    int returned = 0;
    const Outputs& o = outputs[name] = outputs_of(gateway_testing::load(name), returned);
    // A digest of refusals alone would compare no computed bit.
    EXPECT_GT(returned, 0) << "no decoded call of " << name
                           << " returned normally; its digest holds no output";
    written << name << ' ' << std::hex << o.digest << ' ' << o.words.size();
    for (const std::uint64_t w : o.words)
      written << ' ' << w;
    written << std::dec << '\n';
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
  Outputs want;
  std::size_t words = 0;
  int compared = 0;
  while (reference >> name >> std::hex >> want.digest >> words) {
    want.words.resize(words);
    for (std::uint64_t& w : want.words)
      reference >> w;
    reference >> std::dec;
    ASSERT_TRUE(reference) << "cannot read the outputs of " << name << " in " << in;
    ASSERT_EQ(outputs.count(name), 1u) << name << " is not a module of this build";
    ++compared;
    const Outputs& got = outputs[name];
    if (listed(libm, name) && got.digest != want.digest) {
      expect_near(name, got.words, want.words, in);
      continue;
    }
    EXPECT_EQ(got.digest, want.digest) << name << " does not give the bits of " << in;
  }
  EXPECT_EQ(compared, static_cast<int>(outputs.size()));
}

} // namespace
