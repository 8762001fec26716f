// What practice costs: a frame of flight with the flight kept for rewinding beside the same frame
// without it (the game's work alone), the memory the kept 60 s hold, and one frame of rewinding.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_flight.h"
#include "sortie/practice.h"
#include "sortie/sortie_loop.h"

namespace {

// The benchmarks' flight with the practice keeping it for rewinding.
struct KeptFlight {
  KeptFlight() : flight(), so(flight.so), machine(flight.machine) {
    practice = std::make_unique<zx::Practice>(*so);
  }
  void frame(bool kept = true) {
    zx::RunFrame(*so);
    if (kept) practice->frameBoundary();
  }
  zx::bench::BenchFlight flight;
  std::unique_ptr<zx::Sortie>& so;
  std::unique_ptr<zx::platform::Machine>& machine;
  std::unique_ptr<zx::Practice> practice;  // dropped before the flight
};

using zx::bench::guarded;

// Arg 0: the frame alone; arg 1: the frame and the practice's keeping of it.
void BM_FrameKept(benchmark::State& state) {
  guarded(state, [&] {
    KeptFlight flight;
    const bool kept = state.range(0) != 0;
    for (auto _ : state) {
      flight.frame(kept);
      benchmark::ClobberMemory();
    }
  });
}
BENCHMARK(BM_FrameKept)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The keeping alone, on average over the frames (a snapshot every 60th, the host's answers of the
// others), timed by hand round the end of each frame.
void BM_KeepFrame(benchmark::State& state) {
  guarded(state, [&] {
    KeptFlight flight;
    for (auto _ : state) {
      zx::RunFrame(*flight.so);
      const auto start = std::chrono::steady_clock::now();
      flight.practice->frameBoundary();
      const auto end = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
  });
}
BENCHMARK(BM_KeepFrame)
    ->UseManualTime()
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The memory of the kept flight once it holds its whole 60 s (1,800 frames).
void BM_KeptMemory(benchmark::State& state) {
  guarded(state, [&] {
    KeptFlight flight;
    for (uint32_t f = 0; f < zx::Practice::kKeptFrames + 100; ++f) flight.frame();
    for (auto _ : state) benchmark::DoNotOptimize(flight.practice->bytes());
    state.counters["kept_frames"] =
        static_cast<double>(flight.machine->framesPresented() - flight.practice->oldestFrame());
    state.counters["kept_MiB"] = static_cast<double>(flight.practice->bytes()) / (1024.0 * 1024.0);
  });
}
BENCHMARK(BM_KeptMemory)->Iterations(1);

// One frame of rewinding at its dearest: back to the frame before a snapshot, so that 59 frames
// are run again from the one before. Flown on again after each.
void BM_RewindOneFrame(benchmark::State& state) {
  guarded(state, [&] {
    KeptFlight flight;
    for (uint32_t f = 0; f < 200; ++f) flight.frame();
    while ((flight.machine->framesPresented() - flight.practice->oldestFrame()) %
               zx::Practice::kFramesPerSnapshot !=
           0)
      flight.frame();
    for (auto _ : state) {
      flight.practice->rewindTo(flight.machine->framesPresented() - 1);
      state.PauseTiming();
      flight.frame();
      state.ResumeTiming();
    }
  });
}
BENCHMARK(BM_RewindOneFrame)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
