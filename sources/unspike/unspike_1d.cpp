#include "unspike/unspike_1d.h"

#include "base/portability.h"
#include "base/vector_width.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tofspec {

namespace {

// IERR carries the count of removed points.
constexpr std::size_t most_points = std::numeric_limits<std::int32_t>::max();

// The abscissa of a point.
struct Points {
  const double* x;
  double operator[](std::size_t i) const { return x[i]; }
};

struct Arrays {
  const double *y, *e;
  double *yout, *eout;
};

// Positions from to to - 1 take the value and error of point k.
void copy_point(const Arrays& a, std::size_t from, std::size_t to, std::size_t k) {
  std::fill(a.yout + from, a.yout + to, a.y[k]);
  std::fill(a.eout + from, a.eout + to, a.e[k]);
}

// The points strictly between the retained points p and q, by linear interpolation.
template <class X> void interpolate(X x, const Arrays& a, std::size_t p, std::size_t q) {
  const double xp = x[p], xq = x[q];
  const double d = xq - xp;
  for (std::size_t i = p + 1; i < q; ++i) {
    const double xi = x[i];
    const double to_q = xq - xi, from_p = xi - xp;
    const double ep = a.e[p] * to_q, eq = a.e[q] * from_p;
    a.yout[i] = (a.y[p] * to_q + a.y[q] * from_p) / d;
    a.eout[i] = std::sqrt(ep * ep + eq * eq) / d;
  }
}

// Fills each run of removed points once the point after it is known to stay; the
// retained points are left to be copied whole. Removed points come in increasing
// order.
template <class X> class Runs {
public:
  Runs(X x, const Arrays& a, std::size_t n) : x_(x), a_(a), n_(n) {}

  void removed(std::size_t i) {
    if (count_ > 0 && i == last_ + 1) {
      last_ = i;
    } else {
      if (count_ > 0)
        close();
      first_ = last_ = i;
    }
    ++count_;
  }

  // The number of points removed.
  std::size_t finish() {
    if (count_ > 0)
      close();
    return count_;
  }

private:
  // Inline in each width's sweep: clang kept it a call of its own, at one in ten
  // points on spiky data, with the runs' state spilled around it.
  [[gnu::always_inline]] void close() {
    const std::size_t after = last_ + 1;
    if (first_ == 0 && after == n_) {
      std::fill_n(a_.yout, n_, 0.0);
      std::fill_n(a_.eout, n_, 0.0);
    } else if (first_ == 0) {
      copy_point(a_, 0, after, after);
    } else if (after == n_) {
      copy_point(a_, first_, n_, first_ - 1);
    } else {
      interpolate(x_, a_, first_ - 1, after);
    }
  }

  X x_;
  Arrays a_;
  std::size_t n_, first_ = 0, last_ = 0, count_ = 0;
};

// One pass over the points: judge copies each stretch of them between first and
// last to the outputs as it reads them, marks the removed ones (not 0, else 0) and
// tells whether it marked any; the few removed points then have their runs filled
// over the copy. The points before first and from last on are copied as they are.
constexpr std::size_t stretch = 16;
using Mark = std::uint64_t;
using Stretch = std::array<Mark, stretch>;

#if TOFSPEC_HAS_VECTOR_TYPES
// Two and four doubles as one value, each operation on them the scalar operation
// lane by lane. g++ 12 builds the compares of four point by point where the
// processor has no AVX, and those of eight point by point even in the AVX-512
// copy, so the loops take four lanes from AVX2 on and two below.
using Two = double __attribute__((vector_size(16)));
using Four = double __attribute__((vector_size(32)));
#endif

template <bool vector_judge, class X, class Judge>
[[gnu::always_inline]] inline std::size_t
sweep_body(X x, const Arrays& a, std::size_t n, std::size_t first, std::size_t last,
           Judge judge, [[maybe_unused]] bool wide) {
  Runs<X> runs(x, a, n);
  Stretch marks;
  std::copy(a.y, a.y + first, a.yout);
  std::copy(a.e, a.e + first, a.eout);
  std::copy(a.y + last, a.y + n, a.yout + last);
  std::copy(a.e + last, a.e + n, a.eout + last);
  for (std::size_t v0 = first; v0 < last; v0 += stretch) {
#if TOFSPEC_HAS_VECTOR_TYPES
    if constexpr (requires { judge.template quiet<Two>(v0, last); }) {
      v0 = wide ? judge.template quiet<Four>(v0, last)
                : judge.template quiet<Two>(v0, last);
      if (v0 == last)
        break;
    }
#endif
    const std::size_t k = std::min(stretch, last - v0);
    Mark any = 0;
#if TOFSPEC_HAS_VECTOR_TYPES
    if constexpr (vector_judge) {
      // A whole stretch quiet() stops at is copied already.
      if (k == stretch)
        any = wide ? judge.template judge_copied<Four>(v0, marks)
                   : judge.template judge_copied<Two>(v0, marks);
      else
        any = judge(v0, k, marks);
    } else
#endif
      // A whole stretch has a length known when compiled, so its loops unroll.
      any = k == stretch ? judge(v0, stretch, marks) : judge(v0, k, marks);
    if (any == 0)
      continue;
    for (std::size_t j = 0; j < k; ++j)
      if (marks[j] != 0)
        runs.removed(v0 + j);
  }
  return runs.finish();
}

template <class X, class Judge>
std::size_t sweep(X x, const Arrays& a, std::size_t n, std::size_t first,
                  std::size_t last, Judge judge) {
  // The vector width decides the lanes of the loops written with vectors (every
  // choice gives the same bits). The AVX-512 copy judges the stretches that hold
  // an extremum with the scalar loop: there clang builds each compare of four
  // lanes as one of eight into a mask register (AVX-512F has none narrower), 1.1
  // to 1.2 times the scalar loop's time on spiky data, and g++ is no faster.
  const VectorWidth width = vector_width();
  const bool wide = width != VectorWidth::baseline;
#if TOFSPEC_HAS_VECTOR_TYPES
  if constexpr (requires { judge.template quiet<Two>(first, last); }) {
    if (width != VectorWidth::avx512)
      return dispatch(
          [&] { return sweep_body<true>(x, a, n, first, last, judge, wide); });
  }
#endif
  return dispatch([&] { return sweep_body<false>(x, a, n, first, last, judge, wide); });
}

// Compares give 0 or 1, combined without branches: on noisy data whether a point
// is an extremum is a coin toss.
inline Mark bit(bool b) {
  return b ? 1 : 0;
}

// Outside the limits (NaN lies outside none).
template <bool has_min, bool has_max> struct Limits {
  double ymin, ymax;
  const double *y, *e;
  double *yout, *eout;
  Mark operator()(std::size_t v0, std::size_t k, Stretch& marks) const {
    Mark any = 0;
    for (std::size_t j = 0; j < k; ++j) {
      const double v = y[v0 + j];
      yout[v0 + j] = v;
      eout[v0 + j] = e[v0 + j];
      Mark out = 0;
      if constexpr (has_min)
        out |= bit(v < ymin);
      if constexpr (has_max)
        out |= bit(v > ymax);
      marks[j] = out;
      any |= out;
    }
    return any;
  }
};

// With no limits every point is retained, so the neighbours of point v are v - 1
// and v + 1, and the first and last points are never tested. The extrema are found
// first: on a smooth spectrum they are rare, and a stretch without one needs no
// test. The significance test compares each step with the error bars of the pair
// it joins, once per pair.
template <bool has_fac, bool has_sfac> struct Spikes {
  double F, S;
  const double *y, *e;
  double *yout, *eout;

#if TOFSPEC_HAS_VECTOR_TYPES
  // Copies the whole stretches from v0 on that hold no extremum, up to last, and
  // tells where the first other one starts (which may be copied already). Most
  // stretches hold none: this loop, with few values live in it and written with
  // vectors, is built alike by every compiler (clang's scalar loop over a
  // stretch runs out of registers and tests each time that the outputs do not
  // overlap the inputs).
  // always_inline: the baseline copy of the sweep lies inlined in its caller,
  // where clang kept this loop a call of its own.
  template <class Lanes>
  [[gnu::always_inline]] std::size_t quiet(std::size_t v0, std::size_t last) const {
    constexpr std::size_t lanes = sizeof(Lanes) / sizeof(double);
    static_assert(stretch % lanes == 0);
    using Bits = decltype(Lanes{} != Lanes{});
    for (; last - v0 >= stretch; v0 += stretch) {
      Bits found{};
      for (std::size_t j = 0; j < stretch; j += lanes) {
        const std::size_t v = v0 + j;
        Lanes y1, y2, y3, ev;
        std::memcpy(&y1, y + v - 1, sizeof(Lanes));
        std::memcpy(&y2, y + v, sizeof(Lanes));
        std::memcpy(&y3, y + v + 1, sizeof(Lanes));
        std::memcpy(&ev, e + v, sizeof(Lanes));
        std::memcpy(yout + v, &y2, sizeof(Lanes));
        std::memcpy(eout + v, &ev, sizeof(Lanes));
        // The sign of a difference of two doubles tells their order: it is never
        // 0 for two that differ, and +0 for two equal ones but -0 - +0. So the
        // signs mark every extremum, and at most also a point beside a NaN or
        // between zeros of both signs, which the stretch's own test then clears.
        // Signs, unlike compares, stay in the vector registers with every
        // compiler (clang turns compares into AVX-512 mask registers, and their
        // operations into a chain of its own).
        found |= (reinterpret_cast<Bits>(y1 - y2) & reinterpret_cast<Bits>(y3 - y2)) |
                 (reinterpret_cast<Bits>(y2 - y1) & reinterpret_cast<Bits>(y2 - y3));
      }
      Mark any = 0;
      for (std::size_t lane = 0; lane < lanes; ++lane)
        any |= static_cast<Mark>(found[lane] < 0);
      if (any != 0)
        break;
    }
    return v0;
  }

  // The test of operator() on the whole stretch from v0, which quiet() has copied,
  // written with vectors (a removed point's mark is all ones): clang builds the
  // scalar loops of a stretch for any length, with tests that the arrays do not
  // overlap, where g++ unrolls them. One pass over the groups of lanes, with no
  // early return, keeps clang's compares at the width of the lanes (it otherwise
  // packs each to 32 bits) and its registers unspilled; quiet() stops only where
  // a sign says there is an extremum. No function here takes or returns a
  // vector, which the baseline build would pass in memory.
  template <class Lanes> Mark judge_copied(std::size_t v0, Stretch& marks) const {
    constexpr std::size_t lanes = sizeof(Lanes) / sizeof(double);
    constexpr std::size_t groups = stretch / lanes;
    using Bits = decltype(Lanes{} != Lanes{});
    constexpr auto magnitude = std::numeric_limits<std::int64_t>::max();
    // steep[g]: lane by lane the step from each point of group g to its left
    // neighbour; one lane on, the step to its right one. The last group's right
    // steps come last.
    std::array<Bits, groups + 1> steep;
    if constexpr (has_sfac) {
      for (std::size_t g = 0; g <= groups; ++g) {
        const std::size_t v = g < groups ? v0 + g * lanes : v0 + stretch + 1 - lanes;
        Lanes y1, y2, e1, e2;
        std::memcpy(&y1, y + v - 1, sizeof(Lanes));
        std::memcpy(&y2, y + v, sizeof(Lanes));
        std::memcpy(&e1, e + v - 1, sizeof(Lanes));
        std::memcpy(&e2, e + v, sizeof(Lanes));
        Lanes bar = e1 * e1 + e2 * e2;
        for (std::size_t lane = 0; lane < lanes; ++lane)
          bar[lane] = std::sqrt(bar[lane]);
        const Lanes step =
            reinterpret_cast<Lanes>(reinterpret_cast<Bits>(y2 - y1) & magnitude);
        steep[g] = step >= S * bar;
      }
    }
    const Lanes zero{};
    Bits found{};
    for (std::size_t g = 0; g < groups; ++g) {
      const std::size_t v = v0 + g * lanes;
      Lanes y1, y2, y3;
      std::memcpy(&y1, y + v - 1, sizeof(Lanes));
      std::memcpy(&y2, y + v, sizeof(Lanes));
      std::memcpy(&y3, y + v + 1, sizeof(Lanes));
      Bits flag = ((y2 > y1) & (y2 > y3)) | ((y2 < y1) & (y2 < y3));
      if constexpr (has_sfac) {
        Bits right;
        if constexpr (lanes == 2)
          right = __builtin_shufflevector(steep[g], steep[g + 1], 1, 2);
        else
          right = __builtin_shufflevector(steep[g], steep[g + 1], 1, 2, 3, 4);
        if (g + 1 == groups)
          right = steep[groups];
        flag &= steep[g] & right;
      }
      if constexpr (has_fac) {
        const Bits one_sign = ((y1 > zero) & (y2 > zero) & (y3 > zero)) |
                              ((y1 < zero) & (y2 < zero) & (y3 < zero));
        const Bits b1 = reinterpret_cast<Bits>(y1) & magnitude,
                   b2 = reinterpret_cast<Bits>(y2) & magnitude,
                   b3 = reinterpret_cast<Bits>(y3) & magnitude;
        const Lanes a1 = reinterpret_cast<Lanes>(b1), a2 = reinterpret_cast<Lanes>(b2),
                    a3 = reinterpret_cast<Lanes>(b3);
        // std::max(a1, a3) and std::min(a1, a3) lane by lane.
        const Bits a1_less = a1 < a3, a3_less = a3 < a1;
        const Lanes larger = reinterpret_cast<Lanes>((a1_less & b3) | (~a1_less & b1));
        const Lanes smaller = reinterpret_cast<Lanes>((a3_less & b3) | (~a3_less & b1));
        flag &= one_sign & ((a2 > F * larger) | (a2 < smaller / F));
      }
      std::memcpy(marks.data() + g * lanes, &flag, sizeof(Bits));
      found |= flag;
    }
    Mark any = 0;
    for (std::size_t lane = 0; lane < lanes; ++lane)
      any |= static_cast<Mark>(found[lane] != 0);
    return any;
  }
#endif

  // Inline in each width's sweep: clang kept it a call of its own, built for the
  // baseline, once the sweep came in two kinds.
  [[gnu::always_inline]] Mark operator()(std::size_t v0, std::size_t k,
                                         Stretch& marks) const {
    Mark any = 0;
    for (std::size_t j = 0; j < k; ++j) {
      const std::size_t v = v0 + j;
      const double y1 = y[v - 1], y2 = y[v], y3 = y[v + 1];
      yout[v] = y2;
      eout[v] = e[v];
      marks[j] = (bit(y2 > y1) & bit(y2 > y3)) | (bit(y2 < y1) & bit(y2 < y3));
      any |= marks[j];
    }
    if (any == 0)
      return 0;
    // steep[j]: the step between points v0 - 1 + j and v0 + j is significant.
    std::array<Mark, stretch + 1> steep;
    if constexpr (has_sfac) {
      for (std::size_t j = 0; j <= k; ++j) {
        const std::size_t p = v0 - 1 + j;
        const double y1 = y[p], y2 = y[p + 1], e1 = e[p], e2 = e[p + 1];
        steep[j] = bit(std::abs(y2 - y1) >= S * std::sqrt(e1 * e1 + e2 * e2));
      }
    }
    any = 0;
    for (std::size_t j = 0; j < k; ++j) {
      const std::size_t v = v0 + j;
      const double y1 = y[v - 1], y2 = y[v], y3 = y[v + 1];
      Mark flag = marks[j];
      if constexpr (has_sfac)
        flag &= steep[j] & steep[j + 1];
      if constexpr (has_fac) {
        const Mark one_sign = (bit(y1 > 0) & bit(y2 > 0) & bit(y3 > 0)) |
                              (bit(y1 < 0) & bit(y2 < 0) & bit(y3 < 0));
        const double a1 = std::abs(y1), a2 = std::abs(y2), a3 = std::abs(y3);
        flag &=
            one_sign & (bit(a2 > F * std::max(a1, a3)) | bit(a2 < std::min(a1, a3) / F));
      }
      marks[j] = flag;
      any |= flag;
    }
    return any;
  }
};

bool is_candidate(double y1, double y2, double y3) {
  return (y2 > y1 && y2 > y3) || (y2 < y1 && y2 < y3);
}

// Both steps at least S error bars of the pair they join.
bool is_significant(double S, double y1, double y2, double y3, double e1, double e2,
                    double e3) {
  return std::abs(y2 - y1) >= S * std::sqrt(e1 * e1 + e2 * e2) &&
         std::abs(y2 - y3) >= S * std::sqrt(e2 * e2 + e3 * e3);
}

// Three values of one sign (a zero has none), the middle one F times larger or
// smaller in magnitude than its neighbours.
bool is_out_of_ratio(double F, double y1, double y2, double y3) {
  const bool one_sign = (y1 > 0 && y2 > 0 && y3 > 0) || (y1 < 0 && y2 < 0 && y3 < 0);
  if (!one_sign)
    return false;
  const double a1 = std::abs(y1), a2 = std::abs(y2), a3 = std::abs(y3);
  return a2 > F * std::max(a1, a3) || a2 < std::min(a1, a3) / F;
}

// Limits and spike tests together: one walk over the points within the limits,
// each judged once its right neighbour is known. u and v are the two latest of
// those points, whether or not they stay: a point removed as a spike still serves
// as the left neighbour of the next. The first and last of them always stay.
template <bool has_min, bool has_max, bool has_fac, bool has_sfac, class X>
std::size_t walk(X x, const Arrays& a, std::size_t n, double ymin, double ymax, double F,
                 double S) {
  const double *y = a.y, *e = a.e;
  const auto is_spike = [&](std::size_t u, std::size_t v, std::size_t w) {
    if (!is_candidate(y[u], y[v], y[w]))
      return false;
    if (has_sfac && !is_significant(S, y[u], y[v], y[w], e[u], e[v], e[w]))
      return false;
    return !has_fac || is_out_of_ratio(F, y[u], y[v], y[w]);
  };
  Runs<X> runs(x, a, n);
  // Points outside the limits are passed on once the point within them before
  // them has been judged, so that the removed points come in order.
  const auto outside = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      runs.removed(i);
  };
  std::size_t within = 0, u = 0, v = 0;
  for (std::size_t w = 0; w < n; ++w) {
    // Each point is copied when reached; the runs filled later lie before it.
    a.yout[w] = y[w];
    a.eout[w] = e[w];
    if ((has_min && y[w] < ymin) || (has_max && y[w] > ymax))
      continue;
    if (within >= 2 && is_spike(u, v, w))
      runs.removed(v);
    outside(within == 0 ? 0 : v + 1, w);
    u = v;
    v = w;
    ++within;
  }
  outside(within == 0 ? 0 : v + 1, n);
  return runs.finish();
}

template <class X>
std::size_t remove(X x, const Arrays& a, std::size_t n, std::optional<double> ymin,
                   std::optional<double> ymax, std::optional<double> fac,
                   std::optional<double> sfac) {
  // A NaN factor fails the comparison and leaves F at 1.
  const double F = fac && std::abs(*fac) > 1.0 ? std::abs(*fac) : 1.0;
  const double S = sfac ? std::abs(*sfac) : 0.0;
  const double lo = ymin.value_or(0.0), hi = ymax.value_or(0.0);
  const bool limits = ymin || ymax, tests = fac || sfac;
  if (!tests || (!limits && n < 3)) {
    if (ymin && ymax)
      return sweep(x, a, n, 0, n, Limits<true, true>{lo, hi, a.y, a.e, a.yout, a.eout});
    if (ymin)
      return sweep(x, a, n, 0, n, Limits<true, false>{lo, hi, a.y, a.e, a.yout, a.eout});
    if (ymax)
      return sweep(x, a, n, 0, n, Limits<false, true>{lo, hi, a.y, a.e, a.yout, a.eout});
    std::copy_n(a.y, n, a.yout);
    std::copy_n(a.e, n, a.eout);
    return 0;
  }
  if (!limits) {
    if (fac && sfac)
      return sweep(x, a, n, 1, n - 1, Spikes<true, true>{F, S, a.y, a.e, a.yout, a.eout});
    if (fac)
      return sweep(x, a, n, 1, n - 1,
                   Spikes<true, false>{F, S, a.y, a.e, a.yout, a.eout});
    return sweep(x, a, n, 1, n - 1, Spikes<false, true>{F, S, a.y, a.e, a.yout, a.eout});
  }
  const auto with_tests = [&]<bool has_min, bool has_max>() {
    if (fac && sfac)
      return walk<has_min, has_max, true, true>(x, a, n, lo, hi, F, S);
    if (fac)
      return walk<has_min, has_max, true, false>(x, a, n, lo, hi, F, S);
    return walk<has_min, has_max, false, true>(x, a, n, lo, hi, F, S);
  };
  if (ymin && ymax)
    return with_tests.template operator()<true, true>();
  if (ymin)
    return with_tests.template operator()<true, false>();
  return with_tests.template operator()<false, true>();
}

} // namespace

void unspike_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yout, std::span<double> eout,
                std::optional<double> ymin, std::optional<double> ymax,
                std::optional<double> fac, std::optional<double> sfac) {
  // Never read or write past the shortest array.
  const std::size_t n =
      std::min({x.size(), y.size(), e.size(), yout.size(), eout.size(), most_points});
  const Arrays a{y.data(), e.data(), yout.data(), eout.data()};
  IERR = static_cast<std::int32_t>(remove(Points{x.data()}, a, n, ymin, ymax, fac, sfac));
}

} // namespace tofspec
