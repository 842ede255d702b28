#include "streaming.h"

#include "base/first_nan.h"
#include "derivative/deriv_1_1d.h"
#include "derivative/deriv_2_1d.h"

#include <cmath>
#include <cstdint>

namespace {

struct Spectrum {
  std::vector<double> x, y, e, yd, ed;
  explicit Spectrum(std::size_t n) : x(n), y(n), e(n), yd(n), ed(n) {
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = static_cast<double>(i) + 0.1 * std::sin(static_cast<double>(i));
      y[i] = std::cos(0.01 * static_cast<double>(i));
      e[i] = 0.1;
    }
  }
};

// test_x: x also tested for NaN, by the kernel as it reads it.
template <auto kernel, bool test_x = false> void BM_kernel(benchmark::State& state) {
  Spectrum s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    kernel(IERR, s.x, s.y, s.e, s.yd, s.ed, test_x);
    benchmark::DoNotOptimize(s.yd.data());
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

// x tested first by a scan of its own, as a caller that cannot trust it would.
template <auto kernel> void BM_scan_then_kernel(benchmark::State& state) {
  Spectrum s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::int32_t IERR = 0;
    if (tofspec::first_nan(s.x) == s.x.size())
      kernel(IERR, s.x, s.y, s.e, s.yd, s.ed, false);
    benchmark::DoNotOptimize(s.yd.data());
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

void BM_deriv_floor(benchmark::State& state) {
  Spectrum s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    tofspec::bench::stream({s.x, s.y, s.e}, {s.yd, s.ed});
  tofspec::bench::per_element(state, state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (auto n : tofspec::bench::sizes)
    b->Arg(n);
}

BENCHMARK(BM_deriv_floor)->Apply(sizes);
BENCHMARK(BM_kernel<tofspec::deriv_1_1d>)->Name("BM_deriv_1_1d")->Apply(sizes);
BENCHMARK(BM_kernel<tofspec::deriv_2_1d>)->Name("BM_deriv_2_1d")->Apply(sizes);
BENCHMARK(BM_scan_then_kernel<tofspec::deriv_1_1d>)
    ->Name("BM_deriv_1_1d_scan_then_kernel")
    ->Apply(sizes);
BENCHMARK(BM_kernel<tofspec::deriv_1_1d, true>)
    ->Name("BM_deriv_1_1d_x_tested")
    ->Apply(sizes);
BENCHMARK(BM_scan_then_kernel<tofspec::deriv_2_1d>)
    ->Name("BM_deriv_2_1d_scan_then_kernel")
    ->Apply(sizes);
BENCHMARK(BM_kernel<tofspec::deriv_2_1d, true>)
    ->Name("BM_deriv_2_1d_x_tested")
    ->Apply(sizes);

} // namespace
