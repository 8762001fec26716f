// Code page 437, the character set of the PC's text modes and of its graphics fonts.
#pragma once

#include <cstdint>
#include <string>

namespace zx::platform {

// Unicode code point of a code page 437 character as the PC displays it: codes 1 to 31 and 127
// are the display symbols (smileys, card suits, arrows, ...), not control characters. Code 0
// shows as a blank and gives 0.
char32_t cp437ToUnicode(uint8_t code);

// Appends the UTF-8 form of a code point.
void appendUtf8(char32_t cp, std::string& out);

}  // namespace zx::platform
