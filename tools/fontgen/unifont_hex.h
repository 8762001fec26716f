// Reader for GNU Unifont's .hex format: one glyph a line, "XXXX:" (the code point in hex) and then
// 32 hex digits (an 8 x 16 glyph, one byte a row) or 64 (a 16 x 16 glyph, two bytes a row).
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>

namespace zx::fontgen {

using Glyph8x16 = std::array<uint8_t, 16>;  // 16 rows, bit 7 is the leftmost pixel

// Reads the glyphs of the code points in `wanted` from a .hex stream. A 16-pixel-wide glyph is
// folded to 8 columns (each pair of columns merged). Returns false with a message on a malformed
// line; code points the file lacks are simply absent from `glyphs`.
bool readUnifontHex(std::istream& in, const std::set<char32_t>& wanted,
                    std::map<char32_t, Glyph8x16>& glyphs, std::string& error);

}  // namespace zx::fontgen
