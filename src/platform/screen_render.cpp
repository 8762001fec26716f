/*
 * Produces finished pixels in two independent ways, from video memory through the palette or from
 * text cells through the font, and resizes pictures by picking source pixels without blending. The
 * renderers overwrite their whole output, so nothing of an earlier picture shows through.
 */
#include "platform/screen_render.h"

#include <algorithm>
#include <array>

#include "platform/fonts.h"

namespace zx::platform {

void renderGraphics(const VideoMemory& video, const Dac& dac,
                    std::span<uint32_t, kScreenWidth * kScreenHeight> out) {
  std::array<uint32_t, 256> colours;
  // Each palette entry is converted once here, so the loop over the screen is a plain table
  // lookup.
  for (size_t n = 0; n < colours.size(); ++n) colours[n] = dac.rgb888(static_cast<uint8_t>(n));
  const uint8_t* bytes = video.bytes.data();
  for (size_t n = 0; n < kVisibleBytes; ++n) out[n] = colours[bytes[n]];
}

void renderText(const TextScreen& text,
                std::span<uint32_t, kTextPixelWidth * kTextPixelHeight> out) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextScreen::Cell& cell = text.cell(column, row);
      const uint32_t ink = textColourRgb(cell.colour);
      const auto glyph = fonts::consoleGlyph(cell.ch);
      // The cell's top left pixel: row 1, column 2 starts at 1 * 16 * 640 + 2 * 8 = 10,256.
      uint32_t* dst = out.data() + static_cast<size_t>(row * 16 * kTextPixelWidth + column * 8);
      for (int y = 0; y < 16; ++y, dst += kTextPixelWidth) {
        const unsigned bits = glyph[static_cast<size_t>(y)];
        // The glyph's highest bit is its leftmost pixel.
        for (int x = 0; x < 8; ++x) dst[x] = (bits & (0x80u >> x)) ? ink : 0u;
      }
    }
  }
}

void scaleNearest(std::span<const uint32_t> src, int w, int h, std::span<uint32_t> out, int dstW,
                  int dstH) {
  if (w <= 0 || h <= 0 || dstW <= 0 || dstH <= 0) return;
  if (src.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
  if (out.size() < static_cast<size_t>(dstW) * static_cast<size_t>(dstH)) return;
  // Source column of each destination column, at the pixel centre.
  std::vector<int> columns(static_cast<size_t>(dstW));
  for (int x = 0; x < dstW; ++x) {
    columns[static_cast<size_t>(x)] =
        static_cast<int>((static_cast<int64_t>(2 * x + 1) * w) / (2 * static_cast<int64_t>(dstW)));
  }
  // No source row is -1, so the first row is always built and the copy below never reaches before
  // the buffer.
  int lastSy = -1;
  for (int y = 0; y < dstH; ++y) {
    // Taken at the row's centre, which keeps it below h. Going from 200 rows to 240, rows 0 to 4
    // take source rows 0, 1, 2, 2, 3, so row 3 is a copy of row 2.
    const int sy =
        static_cast<int>((static_cast<int64_t>(2 * y + 1) * h) / (2 * static_cast<int64_t>(dstH)));
    uint32_t* dstRow = out.data() + static_cast<size_t>(y) * static_cast<size_t>(dstW);
    if (sy == lastSy) {  // a repeated source row: copy the row just made
      std::copy(dstRow - dstW, dstRow, dstRow);
      continue;
    }
    lastSy = sy;
    const uint32_t* srcRow = src.data() + static_cast<size_t>(sy) * static_cast<size_t>(w);
    for (int x = 0; x < dstW; ++x) dstRow[x] = srcRow[columns[static_cast<size_t>(x)]];
  }
}

std::vector<uint32_t> scaleNearest(std::span<const uint32_t> src, int w, int h, int dstW,
                                   int dstH) {
  // A size that is not positive gives an empty vector; if `src` is too small, the pixels stay 0.
  std::vector<uint32_t> out(static_cast<size_t>(dstW > 0 ? dstW : 0) *
                            static_cast<size_t>(dstH > 0 ? dstH : 0));
  scaleNearest(src, w, h, out, dstW, dstH);
  return out;
}

}  // namespace zx::platform
