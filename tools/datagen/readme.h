// The text file "read.me" the game prints when it ends.
#pragma once

#include <string>

namespace zx::datagen {

// Lines 1-3 the title, 4-17 how to play, 18 onwards credits and licence; LF line ends, no line
// longer than 78 characters.
std::string readMeText();

}  // namespace zx::datagen
