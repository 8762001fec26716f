// The cost of one frame of game work and of one present, beside the least the machine needs to
// move the bytes a frame must move: the terrain window read from the file and one copy of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/screen_render.h"
#include "sortie/sortie_loop.h"

namespace {

// Bytes a frame of the flight read, measured by BM_GameFrame for BM_LeastCost.
uint64_t& bytesPerFrame() {
  static uint64_t bytes = 64000;
  return bytes;
}

// A flight on the generated data, headless and unpaced; the menu and the pictures are answered.
struct Flight {
  explicit Flight(bool copies = true) {
    zx::host::Script script;
    for (int n = 0; n < 100000; ++n) {
      zx::host::ScriptEvent e;
      e.kind = zx::host::ScriptEvent::Kind::Key;
      e.key = zx::platform::findPcKey("P");
      script.onWait.push_back(e);
    }
    host = std::make_unique<zx::host::HeadlessHost>(std::move(script), 0);
    zx::platform::MachineOptions mo;
    mo.consoleMirror = nullptr;
    machine = std::make_unique<zx::platform::Machine>(*host, mo);
    machine->files().setDirectory(ZX_BENCH_DATA_DIR);
    machine->files().setCopies(copies);
    game = std::make_unique<zx::Game>(*machine);
    game->keyboard.startUp();
    game->keyboard.remove();  // as the program does before the intro
    so = std::make_unique<zx::Sortie>(*game);
    zx::StartSortie(*so);
    for (int f = 0; f < 60; ++f) zx::RunFrame(*so);  // past the take-off
  }
  ~Flight() {
    so.reset();
    game.reset();
    machine.reset();
    host.reset();
  }
  std::unique_ptr<zx::host::HeadlessHost> host;
  std::unique_ptr<zx::platform::Machine> machine;
  std::unique_ptr<zx::Game> game;
  std::unique_ptr<zx::Sortie> so;
};

// With `copies` the files' bytes are copied and kept (as the program runs); without, every read
// goes to the file.
void gameFrames(benchmark::State& state, bool copies) {
  try {
    Flight flight(copies);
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
  } catch (const zx::platform::ProgramEnd& end) {
    state.SkipWithError(
        ("the flight ended: " + end.finalLine + end.reason + " code " + std::to_string(end.code))
            .c_str());
  }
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
  {}
  std::fclose(f);
}
BENCHMARK(BM_LeastCost)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
