#pragma once
// Every construct that not all of the supported compilers know sits here, behind
// one test each, with a fallback that gives the same bits (g++, clang++ with
// libstdc++ or libc++, MinGW-w64, aarch64, Apple clang, MSVC).

#if defined(__has_attribute)
#define TOFSPEC_HAS_ATTRIBUTE(name) __has_attribute(name)
#else
#define TOFSPEC_HAS_ATTRIBUTE(name) 0
#endif
#if defined(__has_builtin)
#define TOFSPEC_HAS_BUILTIN(name) __has_builtin(name)
#else
#define TOFSPEC_HAS_BUILTIN(name) 0
#endif

// Vector widths: each hot loop is compiled once more for AVX2 and for AVX-512 on
// x86-64 with g++ and clang (Linux, MinGW-w64, macOS), and base/vector_width.h
// picks one at run time. Only for loops of correctly rounded operations (+, -,
// *, /, sqrt, compares) with contraction off: every width gives the same bits.
// flatten pulls everything the loop calls into the wider copy, which would
// otherwise call the baseline build of it. Elsewhere (MSVC, ARM64, where NEON is
// the baseline) and with TOFSPEC_NO_WIDTHS only the baseline loop is built.
#if defined(__x86_64__) && defined(__GNUC__) && TOFSPEC_HAS_ATTRIBUTE(target) &&         \
    TOFSPEC_HAS_ATTRIBUTE(flatten) && !defined(TOFSPEC_NO_WIDTHS)
#define TOFSPEC_WIDTH_TARGETS 1
#define TOFSPEC_TARGET_AVX2 __attribute__((target("avx2"), flatten))
#define TOFSPEC_TARGET_AVX512 __attribute__((target("avx512f"), flatten))
#else
#define TOFSPEC_WIDTH_TARGETS 0
#endif
#if TOFSPEC_HAS_ATTRIBUTE(flatten)
#define TOFSPEC_TARGET_BASELINE __attribute__((flatten))
#else
#define TOFSPEC_TARGET_BASELINE
#endif

// Before a loop that clang would leave scalar for the number of overlap checks
// between its arrays that vectorising takes (it still checks them, and runs the
// scalar loop where they overlap); g++ vectorises such loops unasked.
#if defined(__clang__)
#define TOFSPEC_VECTORIZE_LOOP _Pragma("clang loop vectorize(enable)")
#else
#define TOFSPEC_VECTORIZE_LOOP
#endif

// Before a loop of calls to a scalar function that clang would vectorise all
// the same, packing and unpacking the arguments around each call (1.15 times
// the time of g++'s plain loop around exp).
#if defined(__clang__)
#define TOFSPEC_SCALAR_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#else
#define TOFSPEC_SCALAR_LOOP
#endif

// Before a scalar loop whose body is short enough for its counting to cost
// throughput: g++ unrolls such loops twice unasked, clang does not.
#if defined(__clang__)
#define TOFSPEC_UNROLL_TWICE _Pragma("clang loop unroll_count(2)")
#else
#define TOFSPEC_UNROLL_TWICE
#endif

// Before a function whose hot loop is a few branches that each close a bin:
// kept out of its caller and started on a cache line of its own, its loop sits
// where its own code puts it, not where a change elsewhere in the caller moves
// it (an 8-byte shift made regroup_1d_hist's count 1.3 times slower).
#if TOFSPEC_HAS_ATTRIBUTE(noinline) && TOFSPEC_HAS_ATTRIBUTE(aligned)
#define TOFSPEC_OWN_LAYOUT __attribute__((noinline, aligned(64)))
#else
#define TOFSPEC_OWN_LAYOUT
#endif

// The processor's feature words: cpuid and xgetbv through <cpuid.h> and inline
// assembly (g++, clang), or the intrinsics of <intrin.h> (MSVC). Without either
// the processor counts as baseline.
#if (defined(__x86_64__) && defined(__GNUC__)) || (defined(_M_X64) && defined(_MSC_VER))
#define TOFSPEC_HAS_CPUID 1
#else
#define TOFSPEC_HAS_CPUID 0
#endif

// Vectors of doubles as values (double __attribute__((vector_size(N)))), whose
// operations are the scalar ones lane by lane, with __builtin_shufflevector to
// move lanes (g++ from 12, clang). Without them the scalar loop does the same
// operations in the same order.
#if defined(__GNUC__) && TOFSPEC_HAS_BUILTIN(__builtin_shufflevector)
#define TOFSPEC_HAS_VECTOR_TYPES 1
#else
#define TOFSPEC_HAS_VECTOR_TYPES 0
#endif

// The one symbol a module exports: mexFunction.
#if defined(_WIN32)
#define TOFSPEC_EXPORT __declspec(dllexport)
#elif TOFSPEC_HAS_ATTRIBUTE(visibility)
#define TOFSPEC_EXPORT __attribute__((visibility("default")))
#else
#define TOFSPEC_EXPORT
#endif
