#include "host/window/progress_view.h"

#include <algorithm>

#include "host/window/overlay_text.h"

namespace zx::host {

namespace {
constexpr int kGlyph = kOverlayGlyph;
constexpr int kLineHeight = 10;  // a line with a pixel above and below
constexpr int kPadding = 2;      // the box's margin round the lines
constexpr uint32_t kText = 0xFFFFFF;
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
    for (int x = 0; x < boxW; ++x) at(x, y) = darkened(at(x, y));
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    const int top = (kPadding + static_cast<int>(i) * kLineHeight + 1) * k;
    drawOverlayText(line, kPadding * k, top, k, kText, pixels, w, h, boxW);
  }
}

}  // namespace zx::host
