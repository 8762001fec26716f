// A 3 x 5 pixel font for the contact sheet's labels: digits, letters (shown as capitals) and a
// few signs.
#pragma once

#include <array>
#include <cstdint>

namespace zx::vcx {

// Five rows of three bits (bit 2 is the leftmost pixel); unknown characters give a blank.
std::array<uint8_t, 5> labelGlyph(char c);

}  // namespace zx::vcx
