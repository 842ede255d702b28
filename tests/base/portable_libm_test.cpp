#include "base/glibc_copies.h"
#include "base/portable_exp.h"
#include "base/portable_log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Arguments from a fixed sequence, made with correctly rounded operations only, one
// draw a statement, so that every platform makes the same. For exp: the whole finite
// range, any bit pattern, magnitudes from 2^-60 to 2^10, and multiples q L of the
// logarithms gridlay builds its boundaries from. For log: ratios 1 - d, any positive bit
// pattern, the interval around 1 that log takes apart, and powers of two apart.
std::uint64_t state = 0;
std::uint64_t next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}
double unit() {
  return static_cast<double>(next() >> 11) * 0x1p-53;
}

std::vector<double> exp_arguments(std::size_t n) {
  state = 0x9e3779b97f4a7c15;
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    switch (i % 4) {
    case 0:
      x[i] = -746 + unit() * 1456;
      break;
    case 1:
      x[i] = std::bit_cast<double>(next());
      break;
    case 2: {
      const double m = 1 + unit();
      const int e = static_cast<int>(next() % 71) - 60;
      x[i] = (next() & 1) != 0 ? std::ldexp(m, e) : -std::ldexp(m, e);
      break;
    }
    default: {
      const double q = std::floor(unit() * 1e7);
      x[i] = q * (unit() * -0x1p-20);
      break;
    }
    }
  }
  return x;
}

std::vector<double> log_arguments(std::size_t n) {
  state = 0x9e3779b97f4a7c15;
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    switch (i % 4) {
    case 0:
      x[i] = 1 + unit() * 20;
      break;
    case 1:
      x[i] = std::bit_cast<double>(next() >> 1);
      break;
    case 2:
      x[i] = 1 + (unit() - 0.5) * 0.25;
      break;
    default: {
      const double m = 1 + unit();
      x[i] = std::ldexp(m, static_cast<int>(next() % 60));
      break;
    }
    }
  }
  return x;
}

const double special[] = {
    0.0,     -0.0,   0x1p-1074, -0x1p-1074, 0x1p-54, -0x1p-55, 1,      -1,   512,
    -512,    709.78, 709.79,    710,        1e308,   -708.39,  -708.4, -740, -745.13,
    -745.14, -746,   -1e308,    1024,       -1024,   inf,      -inf,   nan};

std::uint64_t bits(double y) {
  return std::isnan(y) ? 0x7ff8000000000000 : std::bit_cast<std::uint64_t>(y);
}

// FNV-1a over the bits of f of every argument.
template <class F> std::uint64_t digest(const std::vector<double>& x, F f) {
  std::uint64_t h = 0xcbf29ce484222325;
  for (double v : x) {
    const std::uint64_t b = bits(f(v));
    for (int k = 0; k < 64; k += 8) {
      h ^= (b >> k) & 0xff;
      h *= 0x100000001b3;
    }
  }
  return h;
}

// glibc's two copies (on x86-64 its fused one where FMA and AVX2 are usable)
// differ on a few arguments in a thousand; ours must follow the processor as glibc does.
bool fuses() {
  return tofspec::glibc_fuses();
}

TEST(PortableExp, special_arguments) {
  struct Case {
    double x, y;
  };
  const Case cases[] = {
      {0.0, 1},
      {-0.0, 1},
      {0x1p-1074, 1},
      {0x1p-54, 1},
      {1, 0x1.5bf0a8b145769p1},
      {-1, 0x1.78b56362cef38p-2},
      {709.78, 0x1.fe9ce5c4c52b4p+1023},
      {710, inf},
      {1e308, inf},
      {inf, inf},
      {-745.13, 0x1p-1074},
      {-745.14, 0},
      {-746, 0},
      {-1e308, 0},
      {-inf, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bits(tofspec::portable_exp(c.x)), bits(c.y)) << c.x;
  EXPECT_TRUE(std::isnan(tofspec::portable_exp(nan)));
}

#if TOFSPEC_GLIBC_LIBM
TEST(PortableExp, has_the_bits_of_glibc) {
  for (double x : special)
    EXPECT_EQ(bits(tofspec::portable_exp(x)), bits(std::exp(x))) << x;
  const std::vector<double> x = exp_arguments(400000);
  std::size_t differ = 0;
  for (double v : x)
    differ += bits(tofspec::portable_exp(v)) != bits(std::exp(v));
  EXPECT_EQ(differ, 0u);
}
#endif

// The bits glibc 2.36 gives on x86-64: arguments where its two copies differ by 1
// ulp, and a digest of all the arguments above.
TEST(PortableExp, known_bits) {
  struct Known {
    double x, fused, unfused;
  };
  const Known known[] = {
      {-0x1.0d19087b010cp+4, 0x1.aa57ef8004e39p-25, 0x1.aa57ef8004e38p-25},
      {0x1.63e7b78b88bd8p+8, 0x1.60c54bf0f2817p+513, 0x1.60c54bf0f2818p+513},
      {-0x1.199f8848b366p+4, 0x1.85c504dbb48d1p-26, 0x1.85c504dbb48dp-26},
      {-0x1.8ae3b0a886649p+8, 0x1.3a15258bedb75p-570, 0x1.3a15258bedb76p-570},
      {0x1.d74c677a20d4cp+8, 0x1.eb1fa2b1cadd5p+679, 0x1.eb1fa2b1cadd4p+679},
      {0x1.ffb8865e9631p+7, 0x1.17da9e96c6e43p+369, 0x1.17da9e96c6e42p+369},
  };
  for (const Known& k : known)
    EXPECT_EQ(bits(tofspec::portable_exp(k.x)), bits(fuses() ? k.fused : k.unfused))
        << k.x;
  EXPECT_EQ(digest(exp_arguments(400000), tofspec::portable_exp),
            fuses() ? 0x33f1981eed73fa79u : 0x6accd61556d33d68u);
}

TEST(PortableLog, special_arguments) {
  struct Case {
    double x, y;
  };
  const Case cases[] = {
      {1, 0},
      {2, 0x1.62e42fefa39efp-1},
      {0.5, -0x1.62e42fefa39efp-1},
      {0x1p-1074, -0x1.74385446d71c3p+9},
      {0x1.fffffffffffffp+1023, 0x1.62e42fefa39efp+9},
      {0.0, -inf},
      {-0.0, -inf},
      {inf, inf},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bits(tofspec::portable_log(c.x)), bits(c.y)) << c.x;
  for (double x : {-1.0, -inf, nan})
    EXPECT_TRUE(std::isnan(tofspec::portable_log(x))) << x;
}

#if TOFSPEC_GLIBC_LIBM
TEST(PortableLog, has_the_bits_of_glibc) {
  const std::vector<double> x = log_arguments(400000);
  std::size_t differ = 0;
  for (double v : x)
    differ += bits(tofspec::portable_log(v)) != bits(std::log(v));
  EXPECT_EQ(differ, 0u);
}
#endif

TEST(PortableLog, known_bits) {
  struct Known {
    double x, fused, unfused;
  };
  const Known known[] = {
      {0x1.1063d26c62dacp+0, 0x1.fc5f4bf8b3f17p-5, 0x1.fc5f4bf8b3f16p-5},
      {0x1.8fde342097704p+34, 0x1.803516beb7c95p+4, 0x1.803516beb7c96p+4},
      {0x1.05f83878c5b5fp+0, 0x1.79ab2e57442p-6, 0x1.79ab2e57441ffp-6},
      {0x1.5c54afc5d3b5p+0, 0x1.3b5dd86412d6dp-2, 0x1.3b5dd86412d6cp-2},
      {0x1.640f41b7d9552p+30, 0x1.51fd47d8658bfp+4, 0x1.51fd47d8658bep+4},
  };
  for (const Known& k : known)
    EXPECT_EQ(bits(tofspec::portable_log(k.x)), bits(fuses() ? k.fused : k.unfused))
        << k.x;
  EXPECT_EQ(digest(log_arguments(400000), tofspec::portable_log),
            fuses() ? 0x9d77fd44a530cda2u : 0xae305ea28c5718bau);
}

} // namespace
