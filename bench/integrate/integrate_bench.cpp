#include "streaming.h"

#include "base/first_not_ascending.h"
#include "integrate/integrate_1d_hist.h"
#include "integrate/integrate_1d_points.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace {

// n values; the abscissa has `extra` more elements (1 for bin boundaries).
struct Spectrum {
  std::vector<double> x, y, e;
  Spectrum(std::size_t n, std::size_t extra) : x(n + extra), y(n), e(n) {
    for (std::size_t i = 0; i < x.size(); ++i)
      x[i] = static_cast<double>(i) + 0.1 * std::sin(static_cast<double>(i));
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = std::cos(0.01 * static_cast<double>(i));
      e[i] = 0.1;
    }
  }
};

// The values the limits cover: all of them (limits on the ends of the data), or
// percent of them around the middle, with limits between abscissae so that both
// closing stretches are computed.
struct Range {
  std::size_t first = 0, count = 0;
  double xlo = 0, xhi = 0;
  Range(const Spectrum& s, std::int64_t percent) {
    const std::size_t n = s.y.size();
    if (percent >= 100) {
      count = n;
      xlo = s.x.front();
      xhi = s.x.back();
      return;
    }
    count = n * static_cast<std::size_t>(percent) / 100;
    first = (n - count) / 2;
    xlo = s.x[first] - 0.3;
    xhi = s.x[first + count - 1] + 0.3;
  }
};

void BM_integrate_floor(benchmark::State& state) {
  const Spectrum s(static_cast<std::size_t>(state.range(0)), 1);
  const Range r(s, state.range(1));
  const std::span<const double> x(s.x), y(s.y), e(s.e);
  for (auto _ : state)
    tofspec::bench::stream({x.subspan(r.first, r.count), y.subspan(r.first, r.count),
                            e.subspan(r.first, r.count)},
                           {});
  tofspec::bench::per_element(state, static_cast<std::int64_t>(r.count));
}

void BM_integrate_1d_hist(benchmark::State& state) {
  const Spectrum s(static_cast<std::size_t>(state.range(0)), 1);
  const Range r(s, state.range(1));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    auto result = tofspec::integrate_1d_hist(IERR, s.x, s.y, s.e, true, r.xlo, r.xhi);
    benchmark::DoNotOptimize(result);
  }
  tofspec::bench::per_element(state, static_cast<std::int64_t>(r.count));
}

void BM_integrate_1d_points(benchmark::State& state) {
  const Spectrum s(static_cast<std::size_t>(state.range(0)), 0);
  const Range r(s, state.range(1));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    auto result = tofspec::integrate_1d_points(IERR, s.x, s.y, s.e, r.xlo, r.xhi);
    benchmark::DoNotOptimize(result);
  }
  tofspec::bench::per_element(state, static_cast<std::int64_t>(r.count));
}

// The order of x tested first by a scan of its own, as a caller that cannot
// trust it would, and then by the kernels as they read it.
template <bool points> void BM_integrate_scan_then_sum(benchmark::State& state) {
  const Spectrum s(static_cast<std::size_t>(state.range(0)), points ? 0 : 1);
  const Range r(s, state.range(1));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    std::pair<double, double> result{};
    if (tofspec::first_not_ascending(s.x) == s.x.size())
      result = points
                   ? tofspec::integrate_1d_points(IERR, s.x, s.y, s.e, r.xlo, r.xhi)
                   : tofspec::integrate_1d_hist(IERR, s.x, s.y, s.e, true, r.xlo, r.xhi);
    benchmark::DoNotOptimize(result);
  }
  tofspec::bench::per_element(state, static_cast<std::int64_t>(r.count));
}

template <bool points> void BM_integrate_order_tested(benchmark::State& state) {
  const Spectrum s(static_cast<std::size_t>(state.range(0)), points ? 0 : 1);
  const Range r(s, state.range(1));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    auto result =
        points
            ? tofspec::integrate_1d_points(IERR, s.x, s.y, s.e, r.xlo, r.xhi, true)
            : tofspec::integrate_1d_hist(IERR, s.x, s.y, s.e, true, r.xlo, r.xhi, true);
    benchmark::DoNotOptimize(result);
  }
  tofspec::bench::per_element(state, static_cast<std::int64_t>(r.count));
}

void sizes_and_coverage(benchmark::internal::Benchmark* b) {
  for (auto n : tofspec::bench::sizes)
    for (std::int64_t percent : {10, 80, 100})
      b->Args({n, percent});
}

BENCHMARK(BM_integrate_floor)->Apply(sizes_and_coverage);
BENCHMARK(BM_integrate_1d_hist)->Apply(sizes_and_coverage);
BENCHMARK(BM_integrate_1d_points)->Apply(sizes_and_coverage);
BENCHMARK(BM_integrate_scan_then_sum<false>)
    ->Name("BM_integrate_1d_hist_scan_then_sum")
    ->Apply(sizes_and_coverage);
BENCHMARK(BM_integrate_order_tested<false>)
    ->Name("BM_integrate_1d_hist_order_tested")
    ->Apply(sizes_and_coverage);
BENCHMARK(BM_integrate_scan_then_sum<true>)
    ->Name("BM_integrate_1d_points_scan_then_sum")
    ->Apply(sizes_and_coverage);
BENCHMARK(BM_integrate_order_tested<true>)
    ->Name("BM_integrate_1d_points_order_tested")
    ->Apply(sizes_and_coverage);

} // namespace
