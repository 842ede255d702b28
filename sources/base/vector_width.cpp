#include "base/vector_width.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if TOFSPEC_HAS_CPUID && defined(_MSC_VER)
#include <immintrin.h>
#include <intrin.h>
#elif TOFSPEC_HAS_CPUID
#include <cpuid.h>
#endif

namespace tofspec {

namespace {

constexpr bool has(std::uint32_t word, std::uint32_t bits) {
  return (word & bits) == bits;
}
constexpr std::uint32_t bit(int k) {
  return std::uint32_t{1} << k;
}
constexpr std::uint32_t osxsave = bit(27);

#if TOFSPEC_HAS_CPUID
struct Registers {
  std::uint32_t a = 0, b = 0, c = 0, d = 0;
};

Registers cpuid(std::uint32_t leaf, std::uint32_t subleaf) {
  Registers r;
#if defined(_MSC_VER)
  int words[4];
  __cpuidex(words, static_cast<int>(leaf), static_cast<int>(subleaf));
  r.a = static_cast<std::uint32_t>(words[0]);
  r.b = static_cast<std::uint32_t>(words[1]);
  r.c = static_cast<std::uint32_t>(words[2]);
  r.d = static_cast<std::uint32_t>(words[3]);
#else
  __cpuid_count(leaf, subleaf, r.a, r.b, r.c, r.d);
#endif
  return r;
}

// The register states the operating system saves on a switch (XCR0).
std::uint64_t saved_states() {
#if defined(_MSC_VER)
  return _xgetbv(0);
#else
  std::uint32_t low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
#endif
}

CpuidWords read_cpuid() {
  CpuidWords words;
  words.highest_leaf = cpuid(0, 0).a;
  words.leaf1_ecx = cpuid(1, 0).c;
  // Above the highest leaf cpuid answers with another leaf's words.
  if (words.highest_leaf >= 7)
    words.leaf7_ebx = cpuid(7, 0).b;
  return words;
}

// Without OSXSAVE, xgetbv faults.
std::uint64_t read_xcr0(const CpuidWords& words) {
  return has(words.leaf1_ecx, osxsave) ? saved_states() : 0;
}

VectorWidth detect() {
  const CpuidWords words = read_cpuid();
  return width_from_cpuid(words, read_xcr0(words));
}
#else
VectorWidth detect() {
  return VectorWidth::baseline;
}
#endif

constexpr std::array<std::string_view, 3> names = {"baseline", "avx2", "avx512"};

// Whether request spells name, the case of its letters aside (ASCII, whatever
// the locale).
bool names_width(std::string_view name, const char* request) {
  for (char c : name) {
    char r = *request++;
    if (r >= 'A' && r <= 'Z')
      r = static_cast<char>(r - 'A' + 'a');
    if (r != c)
      return false;
  }
  return *request == '\0';
}

// What the process picked, settled on first use (thread-safe as a static).
struct Pick {
  VectorWidthPick pick{};
  std::array<char, 32> request{}; // the start of the variable's text, terminated
};

const Pick& process_pick() {
  static const Pick p = [] {
    Pick q;
#if defined(_MSC_VER)
#pragma warning(suppress : 4996) // read once, before any thread of ours runs
#endif
    const char* request = std::getenv("TOFSPEC_VECTOR_WIDTH");
    q.pick = pick_vector_width(processor_vector_width(), request);
    if (request != nullptr)
      std::strncpy(q.request.data(), request, q.request.size() - 1);
    return q;
  }();
  return p;
}

// The width in use, once settled; -1 before.
std::atomic<int> in_use{-1};

} // namespace

std::string_view vector_width_name(VectorWidth width) {
  return names[static_cast<std::size_t>(width)];
}

// Every feature the compilers enable with target("avx2") and target("avx512f"):
// g++ and clang both add SSE3 up to SSE4.2 and POPCNT to AVX2, and clang adds FMA
// and F16C to AVX-512F. Each width also needs the operating system to save its
// registers (XMM and YMM; for AVX-512 also the mask and upper ZMM states), or a
// task switch would lose them.
VectorWidth width_from_cpuid(const CpuidWords& words, std::uint64_t xcr0) {
  if (words.highest_leaf < 7)
    return VectorWidth::baseline;
  const std::uint32_t avx2_ecx =
      bit(0) | bit(9) | bit(19) | bit(20) | bit(23) | osxsave | bit(28) /* AVX */;
  if (!has(words.leaf1_ecx, avx2_ecx))
    return VectorWidth::baseline;
  if (!has(words.leaf7_ebx, bit(5)) || (xcr0 & 0x6) != 0x6)
    return VectorWidth::baseline;
  const std::uint32_t avx512_ecx = bit(12) /* FMA */ | bit(29) /* F16C */;
  if (has(words.leaf1_ecx, avx512_ecx) && has(words.leaf7_ebx, bit(16)) &&
      (xcr0 & 0xe6) == 0xe6)
    return VectorWidth::avx512;
  return VectorWidth::avx2;
}

VectorWidth processor_vector_width() {
  // A build without the wider copies never asks the processor; a condition rather
  // than #if, or clang warns that detect is unused.
  static const VectorWidth w = TOFSPEC_WIDTH_TARGETS ? detect() : VectorWidth::baseline;
  return w;
}

VectorWidthPick pick_vector_width(VectorWidth processor, const char* request) {
  if (request == nullptr || *request == '\0')
    return {processor, VectorWidthVerdict::accepted};
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names_width(names[k], request)) {
      if (k > static_cast<std::size_t>(processor))
        return {VectorWidth::baseline, VectorWidthVerdict::lacking};
      return {static_cast<VectorWidth>(k), VectorWidthVerdict::accepted};
    }
  return {VectorWidth::baseline, VectorWidthVerdict::no_such_width};
}

VectorWidth vector_width() {
  int w = in_use.load(std::memory_order_relaxed);
  if (w < 0) {
    w = static_cast<int>(process_pick().pick.width);
    in_use.store(w, std::memory_order_relaxed);
  }
  return static_cast<VectorWidth>(w);
}

VectorWidthVerdict vector_width_verdict() {
  return process_pick().pick.verdict;
}

bool vector_width_refused() {
  return vector_width_verdict() != VectorWidthVerdict::accepted;
}

std::string_view vector_width_request() {
  return process_pick().request.data();
}

bool use_vector_width(VectorWidth width) {
  if (static_cast<int>(width) > static_cast<int>(process_pick().pick.width))
    return false;
  in_use.store(static_cast<int>(width), std::memory_order_relaxed);
  return true;
}

} // namespace tofspec
