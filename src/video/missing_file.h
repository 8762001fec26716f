// The missing-file stop, run right after every open of a picture or text file.
#pragma once

namespace zx {

struct Game;

// Returns when the last open succeeded. Otherwise: back to the text console, the keyboard
// handler removed, "Cannot find a file", a key, and the program ends with exit code 1. The name
// of the missing file is not shown on the console; Game::onMissingFile hears of it before the
// key.
void CheckFileFound(Game& game);

}  // namespace zx
