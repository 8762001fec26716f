// The state trace: one JSON object per frame with the game's state at the end of the frame.
#pragma once

#include <string>

namespace zx {

struct Sortie;

// The trace line of the frame just ended (no line end).
std::string TraceLine(const Sortie& so);

}  // namespace zx
