// A flight for the benchmarks: the generated data, headless and unpaced, the menu and the
// pictures answered, past the take-off. Its parts are its own, made and dropped in order.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace zx::bench {

struct BenchFlight {
  // With `copies` the files' bytes are copied and kept (as the program runs); without, every read
  // goes to the file.
  explicit BenchFlight(bool copies = true);
  ~BenchFlight();
  BenchFlight(const BenchFlight&) = delete;
  BenchFlight& operator=(const BenchFlight&) = delete;

  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<Game> game;
  std::unique_ptr<Sortie> so;
};

// Runs `body`; a flight that ends (a loss the program stops at, a missing file) ends the
// benchmark with an error instead of the process.
template <typename Body>
void guarded(benchmark::State& state, Body body) {
  try {
    body();
  } catch (const platform::ProgramEnd& end) {
    state.SkipWithError(
        ("the flight ended: " + end.finalLine + end.reason + " code " + std::to_string(end.code))
            .c_str());
  }
}

}  // namespace zx::bench
