#include "host/window/progress_view.h"

#include <algorithm>

#include "platform/fonts.h"

namespace zx::host {

namespace {
constexpr int kGlyph = 8;        // the 8 x 8 font
constexpr int kLineHeight = 10;  // a line with a pixel above and below
constexpr int kPadding = 2;      // the box's margin round the lines
constexpr uint32_t kText = 0xFFFFFF;

void darken(uint32_t& p) {
  p = (p >> 2) & 0x3F3F3Fu;
}
}  // namespace

void drawProgress(const std::vector<std::string>& lines, uint32_t* pixels, int w, int h) {
  const int k = std::max(1, w / 320);
  const int fit = (h / k - 2 * kPadding) / kLineHeight;
  const size_t n = std::min(lines.size(), static_cast<size_t>(std::max(0, fit)));
  if (n == 0) return;
  size_t longest = 0;
  for (size_t i = 0; i < n; ++i) longest = std::max(longest, lines[i].size());
  const int boxW = std::min(w, (static_cast<int>(longest) * kGlyph + 2 * kPadding) * k);
  const int boxH = (static_cast<int>(n) * kLineHeight + 2 * kPadding) * k;
  const auto at = [&](int x, int y) -> uint32_t& {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  };
  for (int y = 0; y < boxH && y < h; ++y)
    for (int x = 0; x < boxW; ++x) darken(at(x, y));
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    const int top = (kPadding + static_cast<int>(i) * kLineHeight + 1) * k;
    for (size_t c = 0; c < line.size(); ++c) {
      const auto code = static_cast<uint8_t>(line[c]);
      const auto glyph = fonts::bitmapGlyph(code >= 0x20 && code < 0x7F ? code : '?');
      for (int gy = 0; gy < kGlyph; ++gy)
        for (int gx = 0; gx < kGlyph; ++gx) {
          if (!(glyph[static_cast<size_t>(gy)] & (0x80u >> gx))) continue;
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx) {
              const int x = (kPadding + static_cast<int>(c) * kGlyph + gx) * k + dx;
              const int y = top + gy * k + dy;
              if (x >= boxW || y >= h) continue;
              at(x, y) = kText;
            }
        }
    }
  }
}

}  // namespace zx::host
