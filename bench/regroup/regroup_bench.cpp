#include "streaming.h"

#include "regroup/regroup_1d_hist.h"
#include "regroup/regroup_1d_hist_onto.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// n bins of widths 0.5 to 1.5 (mean 1), so a width rule of merge - 0.5 merges
// about `merge` bins, and 0 keeps each bin.
struct Histogram {
  std::vector<double> x, y, e, xout, yout, eout;
  double dx;
  std::int32_t m = 0;
  Histogram(std::size_t n, std::int64_t merge)
      : x(n + 1), y(n), e(n), dx(merge == 1 ? 0.0 : static_cast<double>(merge) - 0.5) {
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i);
      x[i + 1] = x[i] + 1 + 0.5 * std::sin(0.37 * t);
      y[i] = 10 + std::cos(0.01 * t);
      e[i] = 0.1;
    }
    std::int32_t IERR = 0;
    tofspec::regroup_1d_hist(IERR, x.front(), dx, x.back(), x, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, &m);
    xout.resize(static_cast<std::size_t>(m) + 1);
    yout.resize(static_cast<std::size_t>(m));
    eout.resize(static_cast<std::size_t>(m));
  }
};

void BM_regroup_floor(benchmark::State& state) {
  Histogram s(static_cast<std::size_t>(state.range(0)), state.range(1));
  for (auto _ : state)
    tofspec::bench::stream({s.x, s.y, s.e}, {s.xout, s.yout, s.eout});
  tofspec::bench::per_element(state, state.range(0));
}

void BM_regroup_1d_hist_fill(benchmark::State& state) {
  Histogram s(static_cast<std::size_t>(state.range(0)), state.range(1));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    tofspec::regroup_1d_hist(IERR, s.x.front(), s.dx, s.x.back(), s.x,
                             std::span<const double>(s.y), std::span<const double>(s.e),
                             std::span<double>(s.xout), std::span<double>(s.yout),
                             std::span<double>(s.eout), nullptr);
    benchmark::DoNotOptimize(IERR);
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
  state.counters["merged"] = static_cast<double>(state.range(0)) / s.m;
}

// The same bins onto the boundaries the filling found, as every spectrum but the
// first of a matrix on a shared x regroups.
void BM_regroup_1d_hist_onto(benchmark::State& state) {
  Histogram s(static_cast<std::size_t>(state.range(0)), state.range(1));
  std::int32_t IERR = 0;
  tofspec::regroup_1d_hist(IERR, s.x.front(), s.dx, s.x.back(), s.x,
                           std::span<const double>(s.y), std::span<const double>(s.e),
                           std::span<double>(s.xout), std::span<double>(s.yout),
                           std::span<double>(s.eout), nullptr);
  for (auto _ : state) {
    tofspec::regroup_1d_hist_onto(IERR, s.x, s.y, s.e, s.xout, s.yout, s.eout);
    benchmark::DoNotOptimize(IERR);
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

void BM_regroup_1d_hist_count(benchmark::State& state) {
  Histogram s(static_cast<std::size_t>(state.range(0)), state.range(1));
  for (auto _ : state) {
    std::int32_t IERR = 0, m = 0;
    tofspec::regroup_1d_hist(IERR, s.x.front(), s.dx, s.x.back(), s.x, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, std::nullopt, &m);
    benchmark::DoNotOptimize(m);
  }
  tofspec::bench::per_element(state, state.range(0));
}

void sizes_and_merges(benchmark::internal::Benchmark* b) {
  for (auto n : tofspec::bench::sizes)
    for (std::int64_t merge : {1, 4, 100})
      b->Args({n, merge});
}

BENCHMARK(BM_regroup_floor)->Apply(sizes_and_merges);
BENCHMARK(BM_regroup_1d_hist_fill)->Apply(sizes_and_merges);
BENCHMARK(BM_regroup_1d_hist_onto)->Apply(sizes_and_merges);
BENCHMARK(BM_regroup_1d_hist_count)->Apply(sizes_and_merges);

} // namespace
