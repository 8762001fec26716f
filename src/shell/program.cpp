#include "shell/program.h"

#include <cstdio>

#include "input/mouse.h"
#include "platform/program_end.h"
#include "shell/game.h"
#include "sortie/sortie_loop.h"
#include "video/graphics_startup.h"
#include "video/palette.h"
#include "video/pictures.h"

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
  if (!end.finalLine.empty()) {
    machine.graph().closeGraph();
    machine.writeLine(end.finalLine);
  }
  if (!end.reason.empty()) std::fprintf(stderr, "zephraxon: %s\n", end.reason.c_str());
  if (inspect) inspect(game);
  machine.host().programEnds(machine, end.code);
  return end.code;
}

void ProgramRun(Game& game) {
  auto& m = game.machine;
  game.lossMessage.clear();
  game.keyboard.remove();
  game.mousePresent = DetectMouse(game) ? 1 : 0;
  StartGraphics(game, 4);
  m.delay(600);
  Intro(game);
  RunSortie(game);
  game.keyboard.remove();
  m.graph().closeGraph();
  ShowReadMe(game);
  WaitKeyOrClick(game);
  platform::halt(0);
}

void Intro(Game& game) {
  auto& m = game.machine;
  game.gamePalette.fill(0);
  SetDacPalette(game, game.gamePalette);
  DrawPicture(game, "made.vcx", 0, 0);
  LoadPaletteFile(game, game.gamePalette, "tt5.pal");
  FadeIn(game, 40, game.gamePalette);
  m.delay(1000);
  FadeOut(game, 40, game.gamePalette);
  m.graph().setFillStyle(1, 0);
  m.graph().bar(0, 0, m.graph().getMaxX(), m.graph().getMaxY());
  game.keyboard.remove();
}

void ShowTitlePicture(Game& game) {
  DrawPicture(game, "title1.vcx", 0, 0);
  WaitKeyOrClick(game);
}

void CheckFileFound(Game& game) {
  auto& m = game.machine;
  if (m.files().lastIoError() == 0) return;
  m.graph().closeGraph();
  game.keyboard.remove();
  m.writeLine("Cannot find a file");
  m.readKey();
  platform::halt(1);
}

void ShowReadMe(Game& game) {
  auto& m = game.machine;
  auto& files = m.files();
  platform::File f;
  files.openText(f, "read.me");
  CheckFileFound(game);
  m.setTextColor(9);
  int n = 0;
  do {
    ++n;
    const std::string line = files.readLine(f);
    if (n == 4) m.setTextColor(10);
    if (n == 18) m.setTextColor(4);
    m.writeLine(line);
  } while (!files.endOfText(f));
  files.closeFile(f);
}

}  // namespace zx
