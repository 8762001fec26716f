// The program from its entry to its exit: the start-up of its services, the intro, the one game,
// and the shutdown that prints the read-me file.
#pragma once

#include <functional>

#include "platform/machine.h"

namespace zx {

struct Game;

// Runs the whole program on `machine` and returns its exit code. Every kind of end (Quit, a stop,
// a fatal error, the window's close button, a signal) runs the exit chain once before returning.
// `setup`, when given, sees the game's globals before anything runs (to attach the trace);
// `inspect` sees them just before they go away (for tests).
int RunProgram(platform::Machine& machine, const std::function<void(Game&)>& setup = {},
               const std::function<void(const Game&)>& inspect = {});

// The program's run after its services have started (the intro, the game, the read-me).
void ProgramRun(Game& game);

}  // namespace zx
