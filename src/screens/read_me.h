// The read-me printout at the end: "read.me" on the console, in three colours.
#pragma once

namespace zx {

struct Game;

// Lines 1 to 3 light blue, 4 to 17 light green, 18 onwards red; an empty file prints one empty
// line.
void ShowReadMe(Game& game);

}  // namespace zx
