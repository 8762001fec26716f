/*
 * Chains host, machine, game and sortie, each built on the one before, and flies the sortie far
 * enough for timing to begin.
 */
#include "bench_flight.h"

#include "sortie/sortie_loop.h"

namespace zx::bench {

BenchFlight::BenchFlight(bool copies) {
  host::Script script;
  for (int n = 0; n < 100000; ++n) {
    host::ScriptEvent e;
    e.kind = host::ScriptEvent::Kind::Key;
    e.key = platform::findPcKey("P");
    script.onWait.push_back(e);
  }
  host = std::make_unique<host::HeadlessHost>(std::move(script), 0);
  platform::MachineOptions mo;
  mo.consoleMirror = nullptr;
  machine = std::make_unique<platform::Machine>(*host, mo);
  machine->files().setDirectory(ZX_BENCH_DATA_DIR);
  machine->files().setCopies(copies);
  game = std::make_unique<Game>(*machine);
  game->keyboard.startUp();
  game->keyboard.remove();  // as the program does before the intro
  so = std::make_unique<Sortie>(*game);
  StartSortie(*so);
  for (int f = 0; f < 60; ++f) RunFrame(*so);  // past the take-off
}

BenchFlight::~BenchFlight() {
  // Reverse order of construction: the sortie was built on the game, the game on the machine, the
  // machine on the host.
  so.reset();
  game.reset();
  machine.reset();
  host.reset();
}

}  // namespace zx::bench
