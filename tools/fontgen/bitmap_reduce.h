// Derives the 8 x 8 graphics font from the 8 x 16 console glyphs.
#pragma once

#include <array>
#include <cstdint>

namespace zx::fontgen {

using Glyph8x8 = std::array<uint8_t, 8>;

// How the 16 rows of a glyph become 8.
enum class ReduceKind {
  kText,   // letters, digits and signs: rows are grouped to keep the strokes (see below)
  kCells,  // box drawing and blocks: rows merged in fixed pairs so the lines still join
  kShade,  // the shading patterns: every other row, alternating, so the pattern survives
};

// Shrinks a glyph to 8 rows. For text the rows above the cap line (0 to 3, accents) become the
// top row, and rows 4 to 15 are split into 7 runs of rows chosen to lose as few pixels as possible,
// the last run starting at the descender line (row 14) unless a descender needs the room; each run
// shows as the one row (or the union) that best represents it.
Glyph8x8 reduceGlyph(const std::array<uint8_t, 16>& rows, ReduceKind kind);

}  // namespace zx::fontgen
