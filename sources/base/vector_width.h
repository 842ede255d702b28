#pragma once
// The vector width the hot loops run at, chosen once per process: the widest the
// processor and its operating system both support, narrowed by the environment
// variable TOFSPEC_VECTOR_WIDTH (baseline, avx2 or avx512, in any case). A request
// the processor cannot run, or a word that names no width, is refused rather than
// obeyed or ignored: the modules then end every call with an error that says so,
// and the loops run at the baseline width.
//
// A hot loop is written once, as a body the compiler inlines, and run through
// dispatch(), which calls one copy of it per width:
//   dispatch([&] { return loop_body(x, y, n); });

#include "base/portability.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace tofspec {

enum class VectorWidth { baseline, avx2, avx512 };

// "baseline", "avx2" or "avx512", as TOFSPEC_VECTOR_WIDTH spells them.
std::string_view vector_width_name(VectorWidth width);

// The widest width this processor and its operating system run, and that this
// build has code for.
VectorWidth processor_vector_width();

// The words of cpuid that processor_vector_width reads: the highest leaf (leaf 0's eax),
// leaf 1's ecx and leaf 7's ebx (subleaf 0; 0 where the highest leaf is below 7).
struct CpuidWords {
  std::uint32_t highest_leaf = 0;
  std::uint32_t leaf1_ecx = 0;
  std::uint32_t leaf7_ebx = 0;
};
// What processor_vector_width makes of a processor with these words whose
// operating system saves the register states xcr0 (XCR0; 0 where cpuid reports no
// OSXSAVE, without which reading XCR0 faults). The width is the processor's,
// whether or not this build has code for it.
VectorWidth width_from_cpuid(const CpuidWords& words, std::uint64_t xcr0);

// What became of a request for a width.
enum class VectorWidthVerdict {
  accepted,      // names a width the processor has, or is null or empty
  no_such_width, // names no width
  lacking,       // names a width the processor lacks
};

// What a request makes of a processor's width: the requested width when it names
// one the processor has, in any case ("AVX2" is "avx2"); the processor's when
// there is none (null or empty); else the baseline, refused.
struct VectorWidthPick {
  VectorWidth width;
  VectorWidthVerdict verdict;
};
VectorWidthPick pick_vector_width(VectorWidth processor, const char* request);

// The width the loops run at now.
VectorWidth vector_width();

// What became of TOFSPEC_VECTOR_WIDTH, whether it was refused, and the text it
// held (empty when unset).
VectorWidthVerdict vector_width_verdict();
bool vector_width_refused();
std::string_view vector_width_request();

// Tests: runs the loops at width from now on. Only narrows what the process
// picked (processor and environment variable); a wider width is refused with
// false and changes nothing.
bool use_vector_width(VectorWidth width);

namespace widths {

// A body that takes an argument is handed the width of the copy it runs in, as a
// constant of its type (Tag<W>::width); other bodies are called as they are. Each
// copy calls body itself: clang 14's flatten inlines only the calls written in the
// function it marks.
template <VectorWidth W> struct Tag { static constexpr VectorWidth width = W; };
template <VectorWidth W, class Body>
inline constexpr bool takes_tag = std::is_invocable_v<const Body&, Tag<W>>;

template <class Body>
TOFSPEC_TARGET_BASELINE decltype(auto) at_baseline(const Body& body) {
  if constexpr (takes_tag<VectorWidth::baseline, Body>)
    return body(Tag<VectorWidth::baseline>{});
  else
    return body();
}
#if TOFSPEC_WIDTH_TARGETS
template <class Body> TOFSPEC_TARGET_AVX2 decltype(auto) at_avx2(const Body& body) {
  if constexpr (takes_tag<VectorWidth::avx2, Body>)
    return body(Tag<VectorWidth::avx2>{});
  else
    return body();
}
template <class Body> TOFSPEC_TARGET_AVX512 decltype(auto) at_avx512(const Body& body) {
  if constexpr (takes_tag<VectorWidth::avx512, Body>)
    return body(Tag<VectorWidth::avx512>{});
  else
    return body();
}
#endif

} // namespace widths

// Runs body() compiled for the width the loops run at. body and everything it
// calls that the compiler can see is inlined into each copy.
template <class Body> decltype(auto) dispatch(const Body& body) {
#if TOFSPEC_WIDTH_TARGETS
  switch (vector_width()) {
  case VectorWidth::avx512:
    return widths::at_avx512(body);
  case VectorWidth::avx2:
    return widths::at_avx2(body);
  case VectorWidth::baseline:
    break;
  }
#endif
  return widths::at_baseline(body);
}

} // namespace tofspec
