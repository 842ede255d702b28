#include "streaming.h"

#include "units/units_convert.h"
#include "units/units_convert_onto.h"
#include "units/units_get_len_arr.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Instrument {
  std::int32_t emode;
  double delta, x1, x2, twotheta, efix;
};

// Direct geometry: the primary flight ends after 10 sqrt(E / 20) us = 5112 us; the
// smallest Q is reached 2934 us later, so the times below all lie on one branch.
const Instrument elastic{0, 3, 10, 4, 0.8, 20};
const Instrument direct{1, 3, 10, 4, 0.8, 20};
const double direct_start = 5115 + 3000;

struct Conversion {
  std::vector<double> x, y, e, xout, yout, eout;
  std::int32_t imin = 0, imax = 0, sign_in = 0, qtype_in = 0, sign_out = 0, qtype_out = 0;
  double scale = 0, expo = 0, offset_in = 0, offset_out = 0;

  Conversion(std::size_t n, double start, const char* out, const Instrument& p)
      : x(n), y(n - 1), e(n - 1) {
    for (std::size_t i = 0; i < n; ++i)
      x[i] = start + 100 + 9000 * static_cast<double>(i) / static_cast<double>(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      y[i] = 1 + 0.5 * std::sin(0.001 * static_cast<double>(i));
      e[i] = 0.1;
    }
    tofspec::units_get_len_arr("t", x, out, p.emode, p.delta, p.x1, p.x2, p.twotheta,
                               p.efix, imin, imax, scale, expo, sign_in, offset_in,
                               qtype_in, sign_out, offset_out, qtype_out);
    const auto kept = static_cast<std::size_t>(imax - imin + 1);
    xout.resize(kept);
    yout.resize(kept - 1);
    eout.resize(kept - 1);
  }
};

void BM_units_convert(benchmark::State& state, const Instrument* p, const char* out) {
  const double start = p->emode == 1 ? direct_start : 0;
  Conversion c(static_cast<std::size_t>(state.range(0)), start, out, *p);
  if (static_cast<std::int64_t>(c.xout.size()) != state.range(0)) {
    state.SkipWithError("not every boundary kept");
    return;
  }
  for (auto _ : state) {
    const std::int32_t status = tofspec::units_convert(
        c.x, c.y, c.e, p->emode, p->twotheta, p->efix, c.imin, c.imax, c.scale, c.expo,
        c.sign_in, c.offset_in, c.qtype_in, c.sign_out, c.offset_out, c.qtype_out, c.xout,
        c.yout, c.eout);
    benchmark::DoNotOptimize(status);
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

// The same bins onto the boundaries converted, as every spectrum but the first
// of a matrix whose x and parameters are all shared converts them.
void BM_units_convert_onto(benchmark::State& state, const Instrument* p,
                           const char* out) {
  const double start = p->emode == 1 ? direct_start : 0;
  Conversion c(static_cast<std::size_t>(state.range(0)), start, out, *p);
  if (static_cast<std::int64_t>(c.xout.size()) != state.range(0)) {
    state.SkipWithError("not every boundary kept");
    return;
  }
  tofspec::units_convert(c.x, c.y, c.e, p->emode, p->twotheta, p->efix, c.imin, c.imax,
                         c.scale, c.expo, c.sign_in, c.offset_in, c.qtype_in, c.sign_out,
                         c.offset_out, c.qtype_out, c.xout, c.yout, c.eout);
  for (auto _ : state) {
    const std::int32_t status = tofspec::units_convert_onto(
        c.x, c.y, c.e, p->emode, p->twotheta, p->efix, c.imin, c.imax, c.scale, c.expo,
        c.sign_in, c.offset_in, c.qtype_in, c.sign_out, c.offset_out, c.qtype_out, c.xout,
        c.yout, c.eout);
    benchmark::DoNotOptimize(status);
    benchmark::ClobberMemory();
  }
  tofspec::bench::per_element(state, state.range(0));
}

void BM_units_floor(benchmark::State& state) {
  Conversion c(static_cast<std::size_t>(state.range(0)), 0, "e", elastic);
  for (auto _ : state)
    tofspec::bench::stream({c.x, c.y, c.e}, {c.xout, c.yout, c.eout});
  tofspec::bench::per_element(state, state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (auto n : tofspec::bench::sizes)
    b->Arg(n);
}

BENCHMARK(BM_units_floor)->Apply(sizes);
BENCHMARK_CAPTURE(BM_units_convert, elastic_t_to_e, &elastic, "e")->Apply(sizes);
BENCHMARK_CAPTURE(BM_units_convert, direct_t_to_w, &direct, "w")->Apply(sizes);
BENCHMARK_CAPTURE(BM_units_convert, direct_t_to_q, &direct, "q")->Apply(sizes);
BENCHMARK_CAPTURE(BM_units_convert_onto, elastic_t_to_e, &elastic, "e")->Apply(sizes);
BENCHMARK_CAPTURE(BM_units_convert_onto, direct_t_to_w, &direct, "w")->Apply(sizes);
BENCHMARK_CAPTURE(BM_units_convert_onto, direct_t_to_q, &direct, "q")->Apply(sizes);

} // namespace
