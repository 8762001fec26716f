// Code page 437, the character set of the PC's text modes and of its graphics fonts.
#pragma once

#include <cstdint>

namespace zx::fontgen {

// Unicode code point of a code page 437 character as the PC displays it: codes 1 to 31 and 127
// are the display symbols (smileys, card suits, arrows, ...), not control characters. Code 0
// shows as a blank and gives 0.
char32_t cp437ToUnicode(uint8_t code);

}  // namespace zx::fontgen
