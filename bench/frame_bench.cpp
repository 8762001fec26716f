// The cost of one frame of game work and of one present, beside the least the machine needs to
// move the bytes a frame must move: the terrain window read from the file and one copy of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_flight.h"
#include "platform/screen_render.h"
#include "sortie/sortie_loop.h"

namespace {

// Bytes a frame of the flight read, measured by BM_GameFrame for BM_LeastCost.
uint64_t& bytesPerFrame() {
  static uint64_t bytes = 64000;
  return bytes;
}

// With `copies` the files' bytes are copied and kept (as the program runs); without, every read
// goes to the file.
void gameFrames(benchmark::State& state, bool copies) {
  zx::bench::guarded(state, [&] {
    zx::bench::BenchFlight flight(copies);
    const uint64_t before = flight.machine->files().bytesRead();
    uint64_t frames = 0;
    for (auto _ : state) {
      zx::RunFrame(*flight.so);
      benchmark::ClobberMemory();
      ++frames;
    }
    if (frames > 0) {
      bytesPerFrame() = (flight.machine->files().bytesRead() - before) / frames;
      state.counters["bytes_read"] = static_cast<double>(bytesPerFrame());
    }
  });
}
void BM_GameFrame(benchmark::State& state) {
  gameFrames(state, true);
}
BENCHMARK(BM_GameFrame)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_GameFrameReadFromFile(benchmark::State& state) {
  gameFrames(state, false);
}
BENCHMARK(BM_GameFrameReadFromFile)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PresentConversion(benchmark::State& state) {
  zx::platform::VideoMemory video;
  zx::platform::Dac dac;
  for (size_t n = 0; n < video.bytes.size(); ++n) video.bytes[n] = static_cast<uint8_t>(n * 7);
  std::vector<uint32_t> pixels(64000);
  for (auto _ : state) {
    zx::platform::renderGraphics(video, dac, std::span<uint32_t, 64000>(pixels.data(), 64000));
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PresentConversion)->Repetitions(5)->ReportAggregatesOnly(true);

// The least a frame must do: read as many bytes as a frame of the flight reads (its terrain
// window and the sprite bands it draws) and copy the 64,000-byte window once.
void BM_LeastCost(benchmark::State& state) {
  const std::string path = std::string(ZX_BENCH_DATA_DIR) + "/tt8.vcx";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    state.SkipWithError("no terrain file");
    return;
  }
  const uint64_t bytes = bytesPerFrame();
  std::vector<uint8_t> window(bytes), screen(65536);
  long row = 100;
  for (auto _ : state) {
    std::fseek(f, 4 + row * 320, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(window.data(), 1, window.size(), f));
    std::memcpy(screen.data(), window.data(), 64000);
    benchmark::ClobberMemory();
    row = row % 2000 + 1;
  }
  state.counters["bytes_read"] = static_cast<double>(bytes);
  std::fclose(f);
}
BENCHMARK(BM_LeastCost)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
