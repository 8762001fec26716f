// Runs the benchmarks registered with the web build's benchmark/benchmark.h and prints, for
// each, the mean, median and least time of one iteration over its repetitions.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchmark/benchmark.h"

namespace benchmark::internal {

std::vector<Benchmark*>& registered() {
  static std::vector<Benchmark*> list;
  return list;
}

Benchmark* Register(const char* name, Benchmark::Function f) {
  registered().push_back(new Benchmark(name, f));
  return registered().back();
}

}  // namespace benchmark::internal

namespace {
constexpr double kMinSeconds = 0.5;

// Runs `b` once with enough iterations to last kMinSeconds; the time per iteration in ns.
bool runOnce(benchmark::internal::Benchmark& b, double& nsPerIteration, std::string& error) {
  for (uint64_t iterations = 1;; iterations *= 4) {
    benchmark::State state(iterations);
    b.function_(state);
    if (state.skipped()) {
      error = state.error();
      return false;
    }
    if (state.seconds() >= kMinSeconds || iterations >= (uint64_t{1} << 40)) {
      nsPerIteration = state.seconds() * 1e9 / static_cast<double>(iterations);
      return true;
    }
  }
}
}  // namespace

int main() {
  std::printf("%-28s %14s %14s %14s\n", "Benchmark", "mean ns", "median ns", "min ns");
  for (benchmark::internal::Benchmark* b : benchmark::internal::registered()) {
    std::vector<double> times;
    std::string error;
    for (int r = 0; r < b->repetitions_; ++r) {
      double ns = 0;
      if (!runOnce(*b, ns, error)) break;
      times.push_back(ns);
    }
    if (times.empty()) {
      std::printf("%-28s ERROR: %s\n", b->name_, error.c_str());
      continue;
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("%-28s %14.0f %14.0f %14.0f\n", b->name_, sum / static_cast<double>(times.size()),
                times[times.size() / 2], times.front());
  }
  std::printf("benchmarks done\n");
  return 0;
}
