// Text a host draws over its copy of the picture (the notes, the flight's progress): the 8 x 8
// font, each of its pixels a k x k block, never into the game's screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace zx::host {

constexpr int kOverlayGlyph = 8;  // the font's cell, before the scale k

// A pixel under the text's box, darkened to a quarter so that the text reads over any picture.
constexpr uint32_t darkened(uint32_t pixel) {
  return (pixel >> 2) & 0x3F3F3Fu;
}

// Darkens the box of columns [left, right) and rows [top, bottom) of `pixels` (rows `w` pixels
// long) to a quarter; the box must lie in the picture.
void darkenBox(uint32_t* pixels, int w, int left, int top, int right, int bottom);

// Draws `text` with its cell's top left corner at (left, top) over `pixels` (w x h, 0x00RRGGBB,
// rows top to bottom), each font pixel a k x k block of `colour`; nothing at or right of column
// `clipRight`, nor outside the picture. Only printable ASCII is drawn as itself: any other byte
// (a byte of a multi-byte character) shows as '?'.
void drawOverlayText(std::string_view text, int left, int top, int k, uint32_t colour,
                     uint32_t* pixels, int w, int h, int clipRight);

}  // namespace zx::host
