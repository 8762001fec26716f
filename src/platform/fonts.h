// Font tables of the graphics library and the text console.
//
// The tables are generated at build time from Debian's font packages (GNU Unifont for the bitmap
// fonts, the Hershey Roman Simplex font for the stroked font); see tools/fontgen.
#pragma once

#include <cstdint>
#include <span>

namespace zx::fonts {

// 8 x 16 console glyph for a code page 437 character code: 16 rows, bit 7 is the leftmost pixel.
std::span<const uint8_t, 16> consoleGlyph(uint8_t code);

// 8 x 8 bitmap glyph (graphics font 0) for a character code: 8 rows, bit 7 is the leftmost pixel.
std::span<const uint8_t, 8> bitmapGlyph(uint8_t code);

// One glyph of the stroked font (graphics font 2). Coordinates are in font units with y growing
// downwards; the pen moves from point to point and lifts where `penUp` is set on a point (that
// point starts a new stroke). `left` and `right` bound the glyph horizontally; the advance is
// right - left.
struct StrokePoint {
  int8_t x;
  int8_t y;
  bool penUp;
};
struct StrokeGlyph {
  int8_t left;
  int8_t right;
  std::span<const StrokePoint> points;
};
// Glyph for a printable ASCII character (32 to 126); any other code gives the glyph of '?'.
const StrokeGlyph& strokeGlyph(uint8_t code);
// Vertical metrics of the stroked font in font units: the cap line and the base line.
constexpr int kStrokeCapTop = -12;
constexpr int kStrokeBaseline = 9;

}  // namespace zx::fonts
