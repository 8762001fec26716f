/*
 * Copies a text file to the console line by line, then adds the flight summary if it is wanted and
 * valid.
 */
#include "screens/read_me.h"

#include <string>

#include "game/game.h"
#include "platform/flight_progress.h"
#include "video/missing_file.h"

namespace zx {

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
    // Nothing sets the colour back, so the summary after the loop is written in the last one
    // chosen.
    if (n == 4) m.setTextColor(10);
    if (n == 18) m.setTextColor(4);
    m.writeLine(line);
  } while (!files.endOfText(f));
  files.closeFile(f);
  if (game.progressSummary && m.flightProgress().valid)
    m.writeLine(platform::progressSummary(m.flightProgress(), game.progressFps));
}

}  // namespace zx
