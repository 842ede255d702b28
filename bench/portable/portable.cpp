// The driver of the portable harness (benchmark/benchmark.h here): lists the
// benchmarks, or runs one of them for at least a given thread CPU time and prints
// its time per iteration. tools/bench_platforms.sh runs the builds of several
// platforms one benchmark at a time, in turn.
//   tofspec_bench_portable --list
//   tofspec_bench_portable <name> [<seconds>]   prints "<name> <ns> <iterations>"

#include <benchmark/benchmark.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchmark {

double thread_cpu_ns() {
#if defined(_WIN32)
  // 100 ns units; under Wine the clock advances in steps of the kernel's tick
  // (10 ms), which a run of a second or more makes small.
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ticks = [](FILETIME t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return 100.0 * static_cast<double>(ticks(kernel) + ticks(user));
#else
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e9 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec);
#endif
}

namespace internal {

std::vector<Benchmark*>& registry() {
  static std::vector<Benchmark*> all;
  return all;
}

Benchmark* add(Benchmark* b) {
  registry().push_back(b);
  return b;
}

} // namespace internal
} // namespace benchmark

namespace {

struct Instance {
  std::string name;
  const benchmark::internal::Benchmark* bench;
  std::vector<std::int64_t> args;
};

std::vector<Instance> instances() {
  std::vector<Instance> out;
  for (const auto* b : benchmark::internal::registry()) {
    for (const auto& args : b->args()) {
      std::string name = b->name();
      for (std::size_t i = 0; i < args.size(); ++i) {
        name += "/";
        if (i < b->arg_names().size())
          name += b->arg_names()[i] + ":";
        name += std::to_string(args[i]);
      }
      out.push_back({name, b, args});
    }
  }
  return out;
}

// Thread CPU time of n iterations, in ns; a negative value when skipped.
double run(const Instance& in, std::int64_t n) {
  benchmark::State state(in.args, n);
  in.bench->run(state);
  if (state.skipped()) {
    std::fprintf(stderr, "%s: %s\n", in.name.c_str(), state.error().c_str());
    return -1;
  }
  return state.cpu_ns();
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<Instance> all = instances();
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& in : all)
      std::printf("%s\n", in.name.c_str());
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s --list | <name> [<seconds>]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 1.0;
  for (const auto& in : all) {
    if (in.name != argv[1])
      continue;
    // Grow the count until the clock has surely moved (0.05 s: five of Wine's
    // ticks), then run long enough for the time asked.
    std::int64_t n = 1;
    double ns = run(in, n);
    while (ns >= 0 && ns < 5e7) {
      n *= ns < 5e6 ? 10 : 2;
      ns = run(in, n);
    }
    if (ns < 0)
      return 1;
    n = static_cast<std::int64_t>(std::ceil(static_cast<double>(n) * seconds * 1e9 / ns));
    ns = run(in, n);
    std::printf("%s %.4g %lld\n", in.name.c_str(), ns / static_cast<double>(n),
                static_cast<long long>(n));
    return ns < 0 ? 1 : 0;
  }
  std::fprintf(stderr, "no benchmark %s\n", argv[1]);
  return 1;
}
