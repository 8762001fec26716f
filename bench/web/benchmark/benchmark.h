// The part of Google Benchmark's interface the frame benchmark uses, for the web build, where
// the library is not to be had: the same benchmark source compiles for the browser and runs there
// with the same repetitions. Each benchmark runs for at least half a second per repetition; the
// report gives the mean, median and least time per iteration.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

class State {
 public:
  explicit State(uint64_t iterations) : iterations_(iterations) {}

  // Not trivial, so that `for (auto _ : state)` leaves no unused variable behind.
  struct Value {
    Value() {}
    ~Value() {}
  };
  class Iterator {
   public:
    Iterator(State* state, uint64_t left) : state_(state), left_(left) {}
    Value operator*() const { return {}; }
    Iterator& operator++() {
      --left_;
      return *this;
    }
    bool operator!=(const Iterator&) {
      if (left_ > 0 && !state_->skipped_) return true;
      state_->stop();
      return false;
    }

   private:
    State* state_;
    uint64_t left_;
  };

  Iterator begin() {
    start_ = std::chrono::steady_clock::now();
    return {this, iterations_};
  }
  Iterator end() { return {this, 0}; }

  void SkipWithError(const char* message) {
    skipped_ = true;
    error_ = message;
  }
  std::map<std::string, double> counters;

  bool skipped() const { return skipped_; }
  const std::string& error() const { return error_; }
  uint64_t iterations() const { return iterations_; }
  double seconds() const { return seconds_; }

 private:
  void stop() {
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  uint64_t iterations_;
  std::chrono::steady_clock::time_point start_{};
  double seconds_ = 0.0;
  bool skipped_ = false;
  std::string error_;
};

template <class T>
inline void DoNotOptimize(T const& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}
inline void ClobberMemory() {
  asm volatile("" : : : "memory");
}

namespace internal {

class Benchmark {
 public:
  using Function = void (*)(State&);
  Benchmark(const char* name, Function f) : name_(name), function_(f) {}
  Benchmark* Repetitions(int n) {
    repetitions_ = n;
    return this;
  }
  Benchmark* ReportAggregatesOnly(bool = true) { return this; }

  const char* name_;
  Function function_;
  int repetitions_ = 1;
};

std::vector<Benchmark*>& registered();
Benchmark* Register(const char* name, Benchmark::Function f);

}  // namespace internal
}  // namespace benchmark

#define ZX_BENCH_CONCAT2(a, b) a##b
#define ZX_BENCH_CONCAT(a, b) ZX_BENCH_CONCAT2(a, b)
#define BENCHMARK(f)                                                                             \
  [[maybe_unused]] static ::benchmark::internal::Benchmark* ZX_BENCH_CONCAT(zxBench, __LINE__) = \
      ::benchmark::internal::Register(#f, f)
