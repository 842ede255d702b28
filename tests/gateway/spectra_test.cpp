// A matrix of spectra against the same module called column by column: every
// output column bit for bit, the padding, the shapes, the printed lines and the
// failures, for each module over a table of shapes and at 1, 2 and 8 threads;
// and each kind of shape mismatch with its text.

#include "loaded_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Column = std::vector<double>;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Rows of y beyond a padded spectrum's last bin hold this: were they read, the
// results would show it.
constexpr double unread = 1e300;

void set_environment(const char* name, const std::string& value) {
  gateway_testing::set_environment(name, value.c_str());
}

void clear_environment(const char* name) {
  gateway_testing::set_environment(name, nullptr);
}

// How input k of a case is made: one array for all spectra, a column per
// spectrum (an abscissa padded with NaN, y and e with unread rows), one value
// per spectrum, or a text.
struct InputMaker {
  enum Kind { shared, abscissa, spectra, value, text } kind = shared;
  Column values;                                // shared
  std::function<Column(std::size_t)> column;    // abscissa, spectra
  std::function<double(std::size_t)> per_value; // value
  std::string characters;                       // text
  bool as_row = false;                          // value: 1-by-m instead of m-by-1
};

InputMaker shared(Column v) {
  InputMaker m;
  m.values = std::move(v);
  return m;
}
InputMaker per_column(InputMaker::Kind kind, std::function<Column(std::size_t)> f) {
  InputMaker m;
  m.kind = kind;
  m.column = std::move(f);
  return m;
}
InputMaker per_value(std::function<double(std::size_t)> f, bool as_row = false) {
  InputMaker m;
  m.kind = InputMaker::value;
  m.per_value = std::move(f);
  m.as_row = as_row;
  return m;
}
InputMaker text(std::string t) {
  InputMaker m;
  m.kind = InputMaker::text;
  m.characters = std::move(t);
  return m;
}

struct Case {
  std::string name;
  std::string module;
  std::vector<InputMaker> inputs;
  // Outputs that are one column for all spectra in this case.
  std::vector<int> one_column;
};

// Boundaries from start, of n bins of widths in [0.5, 1.5).
Column boundaries(std::mt19937& random, double start, std::size_t n) {
  std::uniform_real_distribution<double> width(0.5, 1.5);
  Column x{start};
  for (std::size_t i = 0; i < n; ++i)
    x.push_back(x.back() + width(random));
  return x;
}

Column values(std::mt19937& random, std::size_t n, double lo, double hi) {
  std::uniform_real_distribution<double> v(lo, hi);
  Column out(n);
  for (double& d : out)
    d = v(random);
  return out;
}

// Spectrum j's own random stream, the same in every input that asks for it.
std::mt19937 stream(std::size_t j, unsigned salt) {
  return std::mt19937(static_cast<unsigned>(j * 7919 + salt));
}

// Bins of spectrum j: all alike with m = 1 (no padding then), else varying.
std::size_t bins(std::size_t j, std::size_t m, std::size_t most) {
  return m == 1 ? most : most - (j * 5) % (most / 2);
}

std::vector<Case> cases(std::size_t m) {
  const std::size_t n = 24;
  const auto x_of = [m, n](std::size_t j) {
    auto r = stream(j, 1);
    return boundaries(r, 0.25 * static_cast<double>(j % 4), bins(j, m, n));
  };
  const auto y_of = [m, n](std::size_t j) {
    auto r = stream(j, 2);
    return values(r, bins(j, m, n), 0, 10);
  };
  const auto e_of = [m, n](std::size_t j) {
    auto r = stream(j, 3);
    return values(r, bins(j, m, n), 0.1, 1);
  };
  // Points: as many x as y.
  const auto points_of = [x_of](std::size_t j) {
    Column x = x_of(j);
    x.pop_back();
    return x;
  };
  auto r = stream(0, 9);
  const Column x_shared = boundaries(r, 0, n);
  const Column y_shared_length(n, 0);
  const auto y_for_shared = [n](std::size_t j) {
    auto s = stream(j, 2);
    return values(s, n, 0, 10);
  };
  const auto e_for_shared = [n](std::size_t j) {
    auto s = stream(j, 3);
    return values(s, n, 0.1, 1);
  };
  // Long enough for several blocks of new bins, with a bin of zero width, and
  // a NaN and an infinity in each spectrum at rows of their own.
  static constexpr std::size_t n_long = 1300;
  Column x_long = boundaries(r, 0.5, n_long);
  x_long[700] = x_long[699];
  const auto y_long = [](std::size_t j) {
    auto s = stream(j, 4);
    Column y = values(s, n_long, -1, 10);
    y[(7 * j) % n_long] = nan;
    y[(11 * j + 3) % n_long] = std::numeric_limits<double>::infinity();
    return y;
  };
  const auto e_long = [](std::size_t j) {
    auto s = stream(j, 5);
    return values(s, n_long, 0.1, 1);
  };
  Column t_long = x_long;
  for (double& v : t_long)
    v = 1000 + 10 * v;
  // A spike in every spectrum, at a row of its own.
  const auto spiky = [y_for_shared, n](std::size_t j) {
    Column y = y_for_shared(j);
    y[3 + j % (n - 6)] = 500;
    return y;
  };
  // Spectra numbered from 0 here; spectrum m/2 and the last have one boundary
  // only, which no rebin or integral accepts.
  const auto broken_x = [m, x_of](std::size_t j) {
    Column x = x_of(j);
    if (m > 1 && (j == m / 2 || j == m - 1))
      x.resize(1);
    return x;
  };
  const auto broken_y = [m, y_of](std::size_t j) {
    Column y = y_of(j);
    if (m > 1 && (j == m / 2 || j == m - 1))
      y.clear();
    return y;
  };
  const auto broken_e = [m, e_of](std::size_t j) {
    Column e = e_of(j);
    if (m > 1 && (j == m / 2 || j == m - 1))
      e.clear();
    return e;
  };
  using K = InputMaker;
  const auto ax = [](auto f) { return per_column(K::abscissa, f); };
  const auto sp = [](auto f) { return per_column(K::spectra, f); };
  const auto dj = [](std::size_t j) { return static_cast<double>(j); };
  return {
      {"gridcopy_shared_grids",
       "gridcopy",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared), shared({0, 2, 5, 9, 14})},
       {}},
      {"gridcopy_own_grids",
       "gridcopy",
       {ax(x_of), sp(y_of), sp(e_of), ax([m](std::size_t j) {
          Column xo;
          for (std::size_t i = 0; i < 3 + (m == 1 ? 0 : j % 5); ++i)
            xo.push_back(1.5 * static_cast<double>(i) + 0.1 * static_cast<double>(j % 3));
          return xo;
        })},
       {}},
      {"gridcopy_failing_spectra",
       "gridcopy",
       {ax(broken_x), sp(broken_y), sp(broken_e), shared({0, 2, 5})},
       {}},
      {"gridlay_keeping_own_x",
       "gridlay",
       {ax(x_of), sp(y_of), sp(e_of), shared({1, 0, 12})},
       {}},
      {"gridlay_linear_grid_for_all",
       "gridlay",
       {ax(x_of), sp(y_of), sp(e_of), shared({1, 0.75, 6, -0.1, 12})},
       {0}},
      {"gridlay_shared_x",
       "gridlay",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared), shared({1, 0, 12})},
       {0}},
      {"binmerge_shared_x",
       "binmerge",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared), shared({1}), shared({2}),
        shared({15})},
       {0}},
      {"binmerge_shared_x_each_bin_alone",
       "binmerge",
       {shared(x_long), sp(y_long), sp(e_long), shared({x_long[3]}), shared({0}),
        shared({x_long.back()})},
       {0}},
      {"binmerge_shared_x_logarithmic",
       "binmerge",
       {shared(x_long), sp(y_long), sp(e_long), shared({2}), shared({-0.003}),
        shared({1e9})},
       {0}},
      {"binmerge_own_x",
       "binmerge",
       {ax(x_of), sp(y_of), sp(e_of), shared({0.5}), shared({1.75}), shared({30})},
       {}},
      {"areasum_own_limits",
       "areasum",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared),
        per_value([](std::size_t j) {
          return j % 3 == 0 ? -5 : 0.1 * static_cast<double>(j % 50);
        }),
        per_value([](std::size_t j) { return 4.0 + static_cast<double>(j % 40); }, true)},
       {}},
      {"areasum_own_points_no_limits",
       "areasum",
       {ax(points_of), sp(y_of), sp(e_of), shared({}), shared({})},
       {}},
      {"areasum_failing_spectra",
       "areasum",
       {ax(broken_x), sp(broken_y), sp(broken_e), shared({1}), shared({8})},
       {}},
      {"gradone_own_points", "gradone", {ax(points_of), sp(y_of), sp(e_of)}, {}},
      {"gradone_shared_histogram",
       "gradone",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared)},
       {}},
      {"gradtwo_own_histograms", "gradtwo", {ax(x_of), sp(y_of), sp(e_of)}, {}},
      {"axisconv_shared_everything",
       "axisconv",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared), text("t"), shared({0}),
        shared({0}), shared({10}), shared({4}), shared({0.5}), shared({0}), text("lam")},
       {0}},
      {"axisconv_shared_reversed_by_the_conversion",
       "axisconv",
       {shared(t_long), sp(y_long), sp(e_long), text("t"), shared({0}), shared({0}),
        shared({10}), shared({4}), shared({0.5}), shared({0}), text("e")},
       {0}},
      {"axisconv_shared_momentum_transfer_of_part_of_x",
       "axisconv",
       {shared(t_long), sp(y_long), sp(e_long), text("t"), shared({1}), shared({3}),
        shared({10}), shared({4}), shared({0.8}), shared({20}), text("q")},
       {0}},
      {"axisconv_shared_same_units",
       "axisconv",
       {shared(t_long), sp(y_long), sp(e_long), text("t"), shared({1}), shared({3}),
        shared({10}), shared({4}), shared({0.8}), shared({20}), text("T")},
       {0}},
      {"axisconv_own_detectors",
       "axisconv",
       {ax([x_of](std::size_t j) {
          Column x = x_of(j);
          for (double& v : x)
            v = 1000 + 100 * v;
          return x;
        }),
        sp(y_of), sp(e_of), text("t"), shared({1}), per_value(dj), shared({10}),
        per_value([](std::size_t j) { return 2 + 0.01 * static_cast<double>(j % 100); }),
        per_value(
            [](std::size_t j) { return 0.2 + 0.002 * static_cast<double>(j % 700); }),
        shared({5}), text("w")},
       {}},
      {"axisconv_failing_detectors",
       "axisconv",
       {shared(x_shared), sp(y_for_shared), sp(e_for_shared), text("t"), shared({0}),
        shared({0}), shared({10}), per_value([m](std::size_t j) {
          return m > 1 && (j == m / 2 || j == m - 1 || j % 3 == 2) ? -20.0 : 4.0;
        }),
        shared({0.5}), shared({0}), text("lam")},
       {}},
      {"deglitch_spikes",
       "deglitch",
       {ax(points_of), sp([spiky, m, n](std::size_t j) {
          Column y = spiky(j);
          y.resize(bins(j, m, n));
          return y;
        }),
        sp(e_of), shared({0, 0, 0, 2}), shared({0, 0, 0, 3})},
       {}},
      {"deglitch_shared_histogram",
       "deglitch",
       {shared(x_shared), sp(spiky), sp(e_for_shared), shared({0, 0, 0, 2}),
        shared({0, 0, 0, 3})},
       {}},
  };
}

// What a case gives: inputs of the matrix call, and each spectrum's own.
struct Built {
  std::vector<testhost::Array> matrix;
  std::vector<std::vector<testhost::Array>> single;
};

Built build(const Case& c, std::size_t m) {
  Built b;
  b.single.resize(m);
  for (std::size_t k = 0; k < c.inputs.size(); ++k) {
    const InputMaker& in = c.inputs[k];
    switch (in.kind) {
    case InputMaker::shared:
      b.matrix.push_back(testhost::column(in.values));
      for (auto& s : b.single)
        s.push_back(testhost::column(in.values));
      break;
    case InputMaker::text:
      b.matrix.push_back(testhost::text(in.characters));
      for (auto& s : b.single)
        s.push_back(testhost::text(in.characters));
      break;
    case InputMaker::value: {
      Column all(m);
      for (std::size_t j = 0; j < m; ++j) {
        all[j] = in.per_value(j);
        b.single[j].push_back(testhost::column({all[j]}));
      }
      b.matrix.push_back(testhost::make(testhost::Kind::real_double, in.as_row ? 1 : m,
                                        in.as_row ? m : 1, all));
      break;
    }
    case InputMaker::abscissa:
    case InputMaker::spectra: {
      std::vector<Column> columns(m);
      std::size_t rows = 0;
      for (std::size_t j = 0; j < m; ++j) {
        columns[j] = in.column(j);
        rows = std::max(rows, columns[j].size());
      }
      // The rows of y follow x's: as many fewer at the end of each spectrum.
      Column all;
      for (std::size_t j = 0; j < m; ++j) {
        b.single[j].push_back(testhost::column(columns[j]));
        Column padded = columns[j];
        padded.resize(rows, in.kind == InputMaker::abscissa ? nan : unread);
        all.insert(all.end(), padded.begin(), padded.end());
      }
      b.matrix.push_back(testhost::make(testhost::Kind::real_double, rows, m, all));
      break;
    }
    }
  }
  return b;
}

std::vector<const mxArray*> pointers(const std::vector<testhost::Array>& inputs) {
  std::vector<const mxArray*> p;
  for (const auto& a : inputs)
    p.push_back(a.get());
  return p;
}

std::vector<std::string> lines_of(const std::string& printed) {
  std::vector<std::string> lines;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The lines of successful spectra, each once, with its count and first spectrum.
std::string summary(const std::vector<testhost::Result>& singles) {
  struct Seen {
    std::size_t count = 0, first = 0, last = 0;
  };
  std::vector<std::string> order;
  std::map<std::string, Seen> seen;
  for (std::size_t j = 0; j < singles.size(); ++j) {
    for (const std::string& line : lines_of(singles[j].printed)) {
      auto [at, fresh] = seen.try_emplace(line);
      if (fresh) {
        order.push_back(line);
        at->second = {1, j, j};
      } else if (at->second.last != j) {
        ++at->second.count;
        at->second.last = j;
      }
    }
  }
  std::string out;
  for (const std::string& line : order) {
    const Seen& s = seen[line];
    out += line + "\n";
    if (s.count == 1)
      out += "  (printed by spectrum " + std::to_string(s.first + 1) + " alone)\n";
    else
      out += "  (printed by " + std::to_string(s.count) +
             " spectra, the first spectrum " + std::to_string(s.first + 1) + ")\n";
  }
  return out;
}

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The matrix call against the spectra called one by one.
void expect_columns_match(const Case& c, std::size_t m, const testhost::Result& batched,
                          const std::vector<testhost::Result>& singles) {
  for (const std::string& f : batched.findings)
    ADD_FAILURE() << f;
  std::optional<std::size_t> failing;
  for (std::size_t j = 0; j < m && !failing; ++j)
    if (singles[j].raised)
      failing = j;
  if (failing) {
    const testhost::Result& s = singles[*failing];
    ASSERT_TRUE(batched.raised);
    EXPECT_EQ(batched.identifier, s.identifier);
    EXPECT_EQ(batched.text,
              m == 1 ? s.text
                     : "Spectrum " + std::to_string(*failing + 1) + ": " + s.text);
    EXPECT_EQ(batched.printed, s.printed);
    return;
  }
  ASSERT_FALSE(batched.raised) << batched.text;
  EXPECT_EQ(batched.printed, m == 1 ? singles[0].printed : summary(singles));
  ASSERT_EQ(batched.outputs.size(), singles[0].outputs.size());
  for (std::size_t slot = 0; slot < batched.outputs.size(); ++slot) {
    SCOPED_TRACE("output " + std::to_string(slot + 1));
    const mxArray* out = batched.outputs[slot].get();
    const bool one = m == 1 || std::find(c.one_column.begin(), c.one_column.end(),
                                         static_cast<int>(slot)) != c.one_column.end();
    std::size_t longest = 0;
    for (const auto& s : singles)
      longest = std::max(longest, mxGetNumberOfElements(s.outputs[slot].get()));
    if (c.module == "areasum") {
      ASSERT_EQ(mxGetM(out), 1U);
      ASSERT_EQ(mxGetN(out), m);
    } else {
      ASSERT_EQ(mxGetM(out), longest);
      ASSERT_EQ(mxGetN(out), one ? 1U : m);
    }
    const std::vector<double> got = testhost::values(out);
    for (std::size_t j = 0; j < m; ++j) {
      const std::vector<double> want = testhost::values(singles[j].outputs[slot].get());
      const std::size_t base = one ? 0 : j * longest;
      for (std::size_t i = 0; i < longest; ++i) {
        // Rows beyond a spectrum's own are padded with a quiet NaN, never left
        // as the host made them.
        const double w = i < want.size() ? want[i] : nan;
        if (!same_bits(got[base + i], w)) {
          ADD_FAILURE() << "spectrum " << j + 1 << " row " << i + 1 << ": "
                        << got[base + i] << " instead of " << w;
          return;
        }
      }
    }
  }
}

class Spectra : public ::testing::TestWithParam<std::size_t> {
protected:
  void TearDown() override {
    clear_environment("TOFSPEC_NUM_THREADS");
    clear_environment("TOFSPEC_THREAD_ELEMENTS");
  }
};

TEST_P(Spectra, a_matrix_gives_each_spectrum_its_own_call_bit_for_bit) {
  const std::size_t m = GetParam();
  for (const Case& c : cases(m)) {
    SCOPED_TRACE(c.name);
    const auto& module = gateway_testing::load(c.module);
    const Built b = build(c, m);
    const int nlhs = module.texts.outputs;
    std::vector<testhost::Result> singles;
    for (std::size_t j = 0; j < m; ++j)
      singles.push_back(testhost::call(module.entry, nlhs, pointers(b.single[j])));
    // Every spectrum alone as given, so that the table exercises what it says.
    if (c.name.find("failing") != std::string::npos && m > 1) {
      ASSERT_TRUE(singles[m / 2].raised);
      ASSERT_FALSE(singles[0].raised) << singles[0].text;
    }
    // Threads start from one element of y each, so that 2 and 8 take part.
    set_environment("TOFSPEC_THREAD_ELEMENTS", "1");
    for (const char* threads : {"1", "2", "8"}) {
      SCOPED_TRACE(std::string("threads ") + threads);
      set_environment("TOFSPEC_NUM_THREADS", threads);
      expect_columns_match(c, m, testhost::call(module.entry, nlhs, pointers(b.matrix)),
                           singles);
    }
    clear_environment("TOFSPEC_THREAD_ELEMENTS");
    clear_environment("TOFSPEC_NUM_THREADS");
    expect_columns_match(c, m, testhost::call(module.entry, nlhs, pointers(b.matrix)),
                         singles);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, Spectra, ::testing::Values(1, 2, 7, 1000));

// The padded outputs of one call are the inputs of the next: a converted,
// regridded and integrated instrument, as four matrix calls and spectrum by
// spectrum.
TEST(SpectraChain, padded_grids_feed_the_next_call) {
  const auto& axisconv = gateway_testing::load("axisconv");
  const auto& gridlay = gateway_testing::load("gridlay");
  const auto& areasum = gateway_testing::load("areasum");
  const std::size_t m = 40, n = 30;
  const auto col = [](const std::vector<double>& v) { return testhost::column(v); };
  const auto a = [](const testhost::Array& v) { return v.get(); };
  // Detectors of different time ranges, each its own flight path and angle.
  std::vector<std::vector<double>> xs, ys;
  std::vector<double> x, y, e, x2, tt;
  for (std::size_t j = 0; j < m; ++j) {
    const std::size_t bins = n - j % 7;
    std::vector<double> xj, yj;
    for (std::size_t i = 0; i <= bins; ++i)
      xj.push_back(6000 + 200 * static_cast<double>(i));
    for (std::size_t i = 0; i < bins; ++i)
      yj.push_back(1 + std::sin(static_cast<double>(i + j)));
    for (std::size_t i = 0; i <= n; ++i)
      x.push_back(i < xj.size() ? xj[i] : nan);
    for (std::size_t i = 0; i < n; ++i) {
      y.push_back(i < yj.size() ? yj[i] : unread);
      e.push_back(0.1);
    }
    xs.push_back(xj);
    ys.push_back(yj);
    x2.push_back(2 + 0.025 * static_cast<double>(j));
    tt.push_back(0.1 + 0.07 * static_cast<double>(j));
  }
  const auto matrix = [](std::size_t r, std::size_t c, const std::vector<double>& v) {
    return testhost::make(testhost::Kind::real_double, r, c, v);
  };
  auto units_in = testhost::text("t"), units_out = testhost::text("w");
  auto mode = col({1}), delta = col({3}), x1 = col({10}), efix = col({20});
  auto X = matrix(n + 1, m, x), Y = matrix(n, m, y), E = matrix(n, m, e);
  auto X2 = matrix(m, 1, x2), TT = matrix(1, m, tt);
  auto descriptor = col({-45, 1, 19}), lo = col({-30}), hi = col({15});

  const testhost::Result converted =
      testhost::call(axisconv.entry, 3,
                     {a(X), a(Y), a(E), a(units_in), a(mode), a(delta), a(x1), a(X2),
                      a(TT), a(efix), a(units_out)});
  ASSERT_FALSE(converted.raised) << converted.text;
  ASSERT_EQ(mxGetN(converted.outputs[0].get()), m);
  const testhost::Result laid =
      testhost::call(gridlay.entry, 3,
                     {a(converted.outputs[0]), a(converted.outputs[1]),
                      a(converted.outputs[2]), a(descriptor)});
  ASSERT_FALSE(laid.raised) << laid.text;
  EXPECT_EQ(mxGetN(laid.outputs[0].get()), 1U);
  const testhost::Result summed = testhost::call(
      areasum.entry, 2,
      {a(laid.outputs[0]), a(laid.outputs[1]), a(laid.outputs[2]), a(lo), a(hi)});
  ASSERT_FALSE(summed.raised) << summed.text;
  const std::vector<double> sums = testhost::values(summed.outputs[0].get());
  ASSERT_EQ(sums.size(), m);

  for (std::size_t j = 0; j < m; ++j) {
    SCOPED_TRACE(j);
    auto xj = col(xs[j]), yj = col(ys[j]),
         ej = col(std::vector<double>(ys[j].size(), 0.1));
    auto x2j = col({x2[j]}), ttj = col({tt[j]});
    const testhost::Result c1 =
        testhost::call(axisconv.entry, 3,
                       {a(xj), a(yj), a(ej), a(units_in), a(mode), a(delta), a(x1),
                        a(x2j), a(ttj), a(efix), a(units_out)});
    ASSERT_FALSE(c1.raised) << c1.text;
    const testhost::Result l1 = testhost::call(
        gridlay.entry, 3,
        {a(c1.outputs[0]), a(c1.outputs[1]), a(c1.outputs[2]), a(descriptor)});
    ASSERT_FALSE(l1.raised) << l1.text;
    const testhost::Result s1 = testhost::call(
        areasum.entry, 2,
        {a(l1.outputs[0]), a(l1.outputs[1]), a(l1.outputs[2]), a(lo), a(hi)});
    ASSERT_FALSE(s1.raised) << s1.text;
    EXPECT_TRUE(same_bits(sums[j], testhost::values(s1.outputs[0].get())[0]))
        << sums[j] << " instead of " << testhost::values(s1.outputs[0].get())[0];
  }
}

// Each way the shapes of a matrix call can disagree, with its text.
TEST(SpectraShapes, every_mismatch_names_the_input_and_both_sizes) {
  struct Mismatch {
    const char* module;
    std::vector<std::pair<std::size_t, std::size_t>> shapes; // rows, columns per input
    const char* text;
  };
  const Mismatch table[] = {
      {"gridcopy",
       {{5, 3}, {4, 3}, {4, 2}, {3, 1}},
       "Input #3 must be 4-by-3 (it is 4-by-2)."},
      {"gridcopy",
       {{5, 3}, {4, 3}, {3, 3}, {3, 1}},
       "Input #3 must be 4-by-3 (it is 3-by-3)."},
      {"gridcopy",
       {{5, 2}, {4, 3}, {4, 3}, {3, 1}},
       "Input #1 must have 1 or 3 columns (it has 2)."},
      {"gridcopy",
       {{5, 1}, {4, 3}, {4, 3}, {3, 4}},
       "Input #4 must have 1 or 3 columns (it has 4)."},
      {"gridcopy",
       {{5, 1}, {3, 3}, {3, 3}, {3, 1}},
       "Input #2 must have 4 rows (it has 3)."},
      {"gridlay",
       {{6, 1}, {4, 2}, {4, 2}, {3, 1}},
       "Input #2 must have 5 rows (it has 4)."},
      {"gridlay",
       {{5, 3}, {4, 2}, {4, 2}, {3, 1}},
       "Input #1 must have 1 or 2 columns (it has 3)."},
      {"binmerge",
       {{5, 1}, {4, 2}, {4, 1}, {1, 1}, {1, 1}, {1, 1}},
       "Input #3 must be 4-by-2 (it is 4-by-1)."},
      {"binmerge",
       {{5, 4}, {4, 2}, {4, 2}, {1, 1}, {1, 1}, {1, 1}},
       "Input #1 must have 1 or 2 columns (it has 4)."},
      {"areasum",
       {{5, 1}, {4, 3}, {4, 3}, {2, 1}, {1, 1}},
       "Input #4 must have 0, 1 or 3 elements (it has 2)."},
      {"areasum",
       {{5, 1}, {4, 3}, {4, 3}, {1, 1}, {1, 4}},
       "Input #5 must have 0, 1 or 3 elements (it has 4)."},
      {"gradone", {{7, 2}, {5, 2}, {5, 2}}, "Input #1 must have 6 rows (it has 7)."},
      {"gradtwo", {{5, 1}, {5, 2}, {5, 3}}, "Input #3 must be 5-by-2 (it is 5-by-3)."},
      {"deglitch",
       {{5, 3}, {5, 2}, {5, 2}, {4, 1}, {4, 1}},
       "Input #1 must have 1 or 2 columns (it has 3)."},
      {"axisconv",
       {{5, 1},
        {3, 2},
        {3, 2},
        {0, 0},
        {1, 1},
        {1, 1},
        {1, 1},
        {1, 1},
        {1, 1},
        {1, 1},
        {0, 0}},
       "Input #2 must have 4 rows (it has 3)."},
  };
  // Input k of axisconv given m + 1 values, k = 6 to 10.
  std::vector<Mismatch> all(std::begin(table), std::end(table));
  std::vector<std::string> texts;
  for (int k = 6; k <= 10; ++k)
    texts.push_back("Input #" + std::to_string(k) +
                    " must have 1 or 2 elements (it has 3).");
  for (int k = 6; k <= 10; ++k) {
    Mismatch mm{"axisconv",
                {{5, 1},
                 {4, 2},
                 {4, 2},
                 {0, 0},
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {0, 0}},
                texts[static_cast<std::size_t>(k - 6)].c_str()};
    mm.shapes[static_cast<std::size_t>(k - 1)] = {3, 1};
    all.push_back(mm);
  }
  for (const Mismatch& mm : all) {
    SCOPED_TRACE(std::string(mm.module) + ": " + mm.text);
    const auto& module = gateway_testing::load(mm.module);
    std::vector<testhost::Array> inputs;
    for (std::size_t k = 0; k < mm.shapes.size(); ++k) {
      if (module.texts.is_char_input(static_cast<int>(k + 1))) {
        inputs.push_back(testhost::text(k == 3 ? "t" : "lam"));
        continue;
      }
      const auto [rows, columns] = mm.shapes[k];
      std::vector<double> v(rows * columns);
      for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<double>(i % rows);
      inputs.push_back(testhost::make(testhost::Kind::real_double, rows, columns, v));
    }
    const testhost::Result r =
        testhost::call(module.entry, module.texts.outputs, pointers(inputs));
    for (const std::string& f : r.findings)
      ADD_FAILURE() << f;
    EXPECT_TRUE(r.raised);
    EXPECT_EQ(r.text, mm.text);
    EXPECT_EQ(r.identifier, std::string("tofspec:") + mm.module + ":notMatched");
    EXPECT_EQ(r.printed, "");
  }
}

} // namespace
