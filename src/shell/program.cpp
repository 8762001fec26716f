/*
 * Runs the game from start-up to exit code. A ProgramEnd thrown at any depth below RunProgram's
 * try block lands in its catch, so an early stop and a normal finish go through the same closing
 * steps.
 */
#include "shell/program.h"

#include <cstdio>

#include "game/game.h"
#include "input/mouse.h"
#include "platform/program_end.h"
#include "screens/intro.h"
#include "screens/read_me.h"
#include "sortie/sortie_loop.h"
#include "video/graphics_startup.h"

namespace zx {

int RunProgram(platform::Machine& machine, const std::function<void(Game&)>& setup,
               const std::function<void(const Game&)>& inspect) {
  Game game(machine);
  if (setup) setup(game);
  platform::ProgramEnd end;
  try {
    // The services start in this order before the program's own code: the timer hook, then the
    // keyboard handler (which resets the keyboard).
    game.timer.startUp(machine);
    game.keyboard.startUp();
    ProgramRun(game);
    end.code = 0;
  } catch (const platform::ProgramEnd& e) {
    end = e;
  }
  machine.noSound();
  machine.runExitChain();
  // Graphics close first so that the final line is written to the text console.
  if (!end.finalLine.empty()) {
    machine.graph().closeGraph();
    machine.writeLine(end.finalLine);
  }
  if (!end.reason.empty()) std::fprintf(stderr, "zephraxon: %s\n", end.reason.c_str());
  // The game object still exists here, so its final state can be read before the host is told of
  // the end.
  if (inspect) inspect(game);
  machine.host().programEnds(machine, end.code);
  return end.code;
}

void ProgramRun(Game& game) {
  auto& m = game.machine;
  game.lossMessage.clear();
  game.keyboard.remove();
  game.mousePresent = DetectMouse(game.machine) ? 1 : 0;
  StartGraphics(game, 4);
  m.delay(600);
  Intro(game);
  RunSortie(game);
  // The closing wait takes typed keys, which arrive only with the handler removed.
  game.keyboard.remove();
  m.graph().closeGraph();
  ShowReadMe(game);
  WaitKeyOrClick(game.machine, game.mousePresent);
  platform::halt(0);
}

}  // namespace zx
