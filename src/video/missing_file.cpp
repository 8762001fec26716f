/*
 * Turns a failed open into a program end: graphics and keyboard handler go first, then message,
 * hook, key and halt.
 */
#include "video/missing_file.h"

#include "game/game.h"
#include "platform/program_end.h"

namespace zx {

void CheckFileFound(Game& game) {
  auto& m = game.machine;
  if (m.files().lastIoError() == 0) return;
  m.graph().closeGraph();
  game.keyboard.remove();
  m.writeLine("Cannot find a file");
  if (game.onMissingFile) game.onMissingFile(m.files().lastFailedOpen());
  m.readKey();
  platform::halt(1);
}

}  // namespace zx
