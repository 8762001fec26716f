/*
 * Darkens boxes and draws scaled bitmap text straight into a caller's pixel buffer. The text is
 * clipped pixel by pixel, while the box is not clipped at all, so a caller must fit it to the
 * picture first.
 */
#include "host/window/overlay_text.h"

#include "platform/fonts.h"

namespace zx::host {

void darkenBox(uint32_t* pixels, int w, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = left; x < right; ++x) row[x] = darkened(row[x]);
  }
}

void drawOverlayText(std::string_view text, int left, int top, int k, uint32_t colour,
                     uint32_t* pixels, int w, int h, int clipRight) {
  for (size_t c = 0; c < text.size(); ++c) {
    const auto code = static_cast<uint8_t>(text[c]);
    const auto glyph = fonts::bitmapGlyph(code >= 0x20 && code < 0x7F ? code : '?');
    for (int gy = 0; gy < kOverlayGlyph; ++gy)
      for (int gx = 0; gx < kOverlayGlyph; ++gx) {
        // The top bit is the leftmost column: gx 0 tests 0x80 and gx 7 tests 0x01.
        if (!(glyph[static_cast<size_t>(gy)] & (0x80u >> gx))) continue;
        for (int dy = 0; dy < k; ++dy)
          for (int dx = 0; dx < k; ++dx) {
            // With left 4 and k 2, column 3 of the second character starts at 4 + (8 + 3) * 2 =
            // 26.
            const int x = left + (static_cast<int>(c) * kOverlayGlyph + gx) * k + dx;
            const int y = top + gy * k + dy;
            if (x < 0 || x >= w || x >= clipRight || y < 0 || y >= h) continue;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                colour;
          }
      }
  }
}

}  // namespace zx::host
