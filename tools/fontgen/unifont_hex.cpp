/*
 * Reads the stream line by line, decodes the code point before the colon, and stores a glyph of 16
 * one-byte rows if that code point is wanted. The first malformed line stops the reading, and
 * glyphs stored before it stay in the map.
 */
#include "unifont_hex.h"

#include <cctype>

namespace zx::fontgen {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Merges the two bytes of a 16-pixel row into 8 pixels: a pixel is set when either of its two
// source columns is.
uint8_t foldRow(uint8_t left, uint8_t right) {
  const unsigned row = (static_cast<unsigned>(left) << 8) | right;
  uint8_t out = 0;
  for (int col = 0; col < 8; ++col) {
    // Column 0 tests bits 15 and 14, column 7 bits 1 and 0; a left byte of 0x40 therefore sets
    // 0x80.
    if ((row >> (14 - 2 * col)) & 3u) out = static_cast<uint8_t>(out | (0x80u >> col));
  }
  return out;
}

}  // namespace

bool readUnifontHex(std::istream& in, const std::set<char32_t>& wanted,
                    std::map<char32_t, Glyph8x16>& glyphs, std::string& error) {
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    // Eight hex digits are the most that fit the 32 bits of code.
    if (colon == std::string::npos || colon == 0 || colon > 8) {
      error = "line " + std::to_string(lineNo) + ": no code point";
      return false;
    }
    char32_t code = 0;
    for (size_t i = 0; i < colon; ++i) {
      const int d = hexDigit(line[i]);
      if (d < 0) {
        error = "line " + std::to_string(lineNo) + ": bad code point";
        return false;
      }
      code = (code << 4) | static_cast<char32_t>(d);
    }
    // Skipped before the bitmap is checked, so a bad bitmap fails the read only for a wanted code
    // point.
    if (wanted.count(code) == 0) continue;
    const std::string bits = line.substr(colon + 1);
    if (bits.size() != 32 && bits.size() != 64) {
      error = "line " + std::to_string(lineNo) + ": glyph is neither 8 x 16 nor 16 x 16";
      return false;
    }
    // Sized for the wide form; a narrow glyph fills just the first 16 bytes.
    std::array<uint8_t, 32> bytes{};
    for (size_t i = 0; i < bits.size() / 2; ++i) {
      const int hi = hexDigit(bits[2 * i]);
      const int lo = hexDigit(bits[2 * i + 1]);
      if (hi < 0 || lo < 0) {
        error = "line " + std::to_string(lineNo) + ": bad hex digit";
        return false;
      }
      bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    Glyph8x16 glyph{};
    for (int row = 0; row < 16; ++row) {
      glyph[row] = bits.size() == 32 ? bytes[row] : foldRow(bytes[2 * row], bytes[2 * row + 1]);
    }
    // A code point that occurs again replaces the earlier glyph.
    glyphs[code] = glyph;
  }
  return true;
}

}  // namespace zx::fontgen
