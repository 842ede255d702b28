#pragma once
// The part of Google Benchmark's interface that bench/ uses, in one header, so
// that the same kernel benchmarks build where Google Benchmark is not installed
// (MinGW-w64) and the platforms can be compared with one harness. It measures the
// CPU time of the calling thread only (tools/bench_platforms.sh); the statistics
// of the real library (repetitions, JSON) are the harness's business.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// Keeps value (and what it points to) from being optimised away.
template <class T> inline void DoNotOptimize(T const& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}
template <class T> inline void DoNotOptimize(T& value) {
  asm volatile("" : "+m"(value) : : "memory");
}
inline void ClobberMemory() {
  asm volatile("" : : : "memory");
}

struct Counter {
  enum Flags { kDefaults = 0, kIsIterationInvariantRate = 1, kInvert = 2 };
  Counter(double v = 0, int f = kDefaults) : value(v), flags(f) {}
  double value;
  int flags;
};

// Thread CPU time in nanoseconds (portable.cpp).
double thread_cpu_ns();

class State {
public:
  State(std::vector<std::int64_t> args, std::int64_t iterations)
      : args_(std::move(args)), iterations_(iterations) {}
  std::int64_t range(std::size_t i = 0) const { return args_.at(i); }
  std::int64_t iterations() const { return iterations_; }
  void SetItemsProcessed(std::int64_t) {}
  void SkipWithError(const char* why) {
    skipped_ = true;
    error_ = why;
    left_ = 0;
  }
  std::map<std::string, Counter> counters;

  // What `for (auto _ : state)` names; its destructor keeps compilers from
  // calling it unused.
  struct Value {
    ~Value() {}
  };
  class Iterator {
  public:
    explicit Iterator(State* s) : s_(s) {}
    Value operator*() const { return {}; }
    Iterator& operator++() {
      --s_->left_;
      return *this;
    }
    bool operator!=(const Iterator&) const {
      if (s_->left_ > 0)
        return true;
      s_->stop_ = thread_cpu_ns();
      return false;
    }

  private:
    State* s_;
  };
  Iterator begin() {
    left_ = skipped_ ? 0 : iterations_;
    start_ = thread_cpu_ns();
    return Iterator(this);
  }
  Iterator end() { return Iterator(this); }

  double cpu_ns() const { return stop_ - start_; }
  bool skipped() const { return skipped_; }
  const std::string& error() const { return error_; }

private:
  std::vector<std::int64_t> args_;
  std::int64_t iterations_;
  std::int64_t left_ = 0;
  double start_ = 0, stop_ = 0;
  bool skipped_ = false;
  std::string error_;
};

namespace internal {

class Benchmark {
public:
  Benchmark(std::string name, std::function<void(State&)> run)
      : name_(std::move(name)), run_(std::move(run)) {}
  Benchmark* Name(const std::string& name) {
    name_ = name;
    return this;
  }
  Benchmark* Arg(std::int64_t a) {
    args_.push_back({a});
    return this;
  }
  Benchmark* Args(const std::vector<std::int64_t>& a) {
    args_.push_back(a);
    return this;
  }
  Benchmark* ArgNames(const std::vector<std::string>& names) {
    arg_names_ = names;
    return this;
  }
  Benchmark* Apply(void (*f)(Benchmark*)) {
    f(this);
    return this;
  }

  const std::string& name() const { return name_; }
  const std::vector<std::vector<std::int64_t>>& args() const { return args_; }
  const std::vector<std::string>& arg_names() const { return arg_names_; }
  void run(State& s) const { run_(s); }

private:
  std::string name_;
  std::function<void(State&)> run_;
  std::vector<std::vector<std::int64_t>> args_;
  std::vector<std::string> arg_names_;
};

Benchmark* add(Benchmark* b);

} // namespace internal
} // namespace benchmark

#define TOFSPEC_BENCH_CONCAT2(a, b) a##b
#define TOFSPEC_BENCH_CONCAT(a, b) TOFSPEC_BENCH_CONCAT2(a, b)
#define BENCHMARK(...)                                                                   \
  static ::benchmark::internal::Benchmark* TOFSPEC_BENCH_CONCAT(bench_, __LINE__) =      \
      ::benchmark::internal::add(                                                        \
          new ::benchmark::internal::Benchmark(#__VA_ARGS__, __VA_ARGS__))
#define BENCHMARK_CAPTURE(f, tag, ...)                                                   \
  static ::benchmark::internal::Benchmark* TOFSPEC_BENCH_CONCAT(bench_, __LINE__) =      \
      ::benchmark::internal::add(new ::benchmark::internal::Benchmark(                   \
          #f "/" #tag, [](::benchmark::State& s) { f(s, __VA_ARGS__); }))
