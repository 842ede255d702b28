#include "streaming.h"

#include "base/first_not_ascending.h"
#include "rebin/rebin_1d_hist.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// n input bins of slowly varying width (or, uneven, of widths from about 0.65 to
// 1.35 in no regular order, as in the whole-call comparison); the output grid has
// n * ratio bins over the same range, shifted by a third of a bin so that
// boundaries rarely coincide. Aligned: the output keeps every fourth of the uneven
// boundaries, the commonest coarser grid, where every output boundary is an input
// one.
enum class Grid { shifted, uneven, aligned };

struct Rebin {
  std::vector<double> x, y, e, xout, yout, eout;
  Rebin(std::size_t n, double ratio, Grid grid = Grid::shifted) : x(n + 1), y(n), e(n) {
    for (std::size_t i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i);
      x[i] = grid == Grid::shifted ? t + 0.2 * std::sin(0.001 * t)
                                   : t + 0.25 * std::sin(0.7 * t);
    }
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = std::cos(0.01 * static_cast<double>(i));
      e[i] = 0.1;
    }
    const auto m = static_cast<std::size_t>(static_cast<double>(n) * ratio);
    xout.resize(m + 1);
    yout.resize(m);
    eout.resize(m);
    const double width = (x[n] - x[0]) / static_cast<double>(m);
    for (std::size_t j = 0; j <= m; ++j)
      xout[j] = grid == Grid::aligned ? x[std::min(4 * j, n)]
                                      : x[0] + width * (static_cast<double>(j) + 1.0 / 3);
  }
};

// With test_order, the order of both grids tested by the walk as it reads them.
template <int ratio_times_4, Grid grid = Grid::shifted, bool test_order = false>
void BM_rebin_1d_hist(benchmark::State& state) {
  Rebin r(static_cast<std::size_t>(state.range(0)), ratio_times_4 / 4.0, grid);
  for (auto _ : state) {
    std::int32_t IERR = 0;
    tofspec::rebin_1d_hist(IERR, r.x, r.y, r.e, r.xout, r.yout, r.eout, test_order);
    benchmark::DoNotOptimize(r.yout.data());
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

// Both grids' order tested first by scans of their own, as a caller that cannot
// trust them would.
template <int ratio_times_4, Grid grid = Grid::shifted>
void BM_scan_then_rebin(benchmark::State& state) {
  Rebin r(static_cast<std::size_t>(state.range(0)), ratio_times_4 / 4.0, grid);
  for (auto _ : state) {
    std::int32_t IERR = 0;
    if (tofspec::first_not_ascending(r.x) == r.x.size() &&
        tofspec::first_not_ascending(r.xout) == r.xout.size())
      tofspec::rebin_1d_hist(IERR, r.x, r.y, r.e, r.xout, r.yout, r.eout);
    benchmark::DoNotOptimize(r.yout.data());
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

template <int ratio_times_4, Grid grid = Grid::shifted>
void BM_rebin_floor(benchmark::State& state) {
  Rebin r(static_cast<std::size_t>(state.range(0)), ratio_times_4 / 4.0, grid);
  for (auto _ : state)
    tofspec::bench::stream({r.x, r.y, r.e, r.xout}, {r.yout, r.eout});
  tofspec::bench::per_element(state, state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (auto n : tofspec::bench::sizes)
    b->Arg(n);
}

// Output grids a quarter as fine, as fine, and four times as fine as the input.
BENCHMARK(BM_rebin_floor<1>)->Name("BM_rebin_floor/coarser")->Apply(sizes);
BENCHMARK(BM_rebin_1d_hist<1>)->Name("BM_rebin_1d_hist/coarser")->Apply(sizes);
BENCHMARK(BM_rebin_floor<4>)->Name("BM_rebin_floor/equal")->Apply(sizes);
BENCHMARK(BM_rebin_1d_hist<4>)->Name("BM_rebin_1d_hist/equal")->Apply(sizes);
BENCHMARK(BM_rebin_floor<16>)->Name("BM_rebin_floor/finer")->Apply(sizes);
BENCHMARK(BM_rebin_1d_hist<16>)->Name("BM_rebin_1d_hist/finer")->Apply(sizes);
// As fine as an input whose bin widths vary from bin to bin.
BENCHMARK(BM_rebin_floor<4, Grid::uneven>)->Name("BM_rebin_floor/uneven")->Apply(sizes);
BENCHMARK(BM_rebin_1d_hist<4, Grid::uneven>)
    ->Name("BM_rebin_1d_hist/uneven")
    ->Apply(sizes);
// A quarter as fine, on boundaries that coincide with the input's.
BENCHMARK(BM_rebin_floor<1, Grid::aligned>)->Name("BM_rebin_floor/aligned")->Apply(sizes);
BENCHMARK(BM_rebin_1d_hist<1, Grid::aligned>)
    ->Name("BM_rebin_1d_hist/aligned")
    ->Apply(sizes);
// The uneven grid with its order tested, apart and by the walk.
BENCHMARK(BM_scan_then_rebin<4, Grid::uneven>)
    ->Name("BM_rebin_1d_hist_scan_then_rebin/uneven")
    ->Apply(sizes);
BENCHMARK(BM_rebin_1d_hist<4, Grid::uneven, true>)
    ->Name("BM_rebin_1d_hist_order_tested/uneven")
    ->Apply(sizes);

} // namespace
