/*
 * Draws progress lines either over the picture's top left corner or as a separate small picture
 * for the bars beside it. Both ways size their box from the longest line and share the same text
 * drawing. They differ when room is short: over the picture, the last lines are left out and long
 * ones cut, while in the bars the scale shrinks until all the text fits or the attempt fails.
 */
#include "host/window/progress_view.h"

#include <algorithm>

#include "host/window/overlay_text.h"

namespace zx::host {

namespace {
constexpr int kGlyph = kOverlayGlyph;
constexpr int kLineHeight = 10;  // a line with a pixel above and below
constexpr int kPadding = 2;      // the box's margin round the lines
constexpr int kBarMargin = 8;    // window pixels between the box and the picture or the edge
constexpr uint32_t kText = 0xFFFFFF;
constexpr uint32_t kBarBox = 0x202020;  // the box in a bar: a shade above the bars' black

// The box of `n` lines of at most `longest` characters, in font pixels.
int boxWidth(size_t longest) {
  return static_cast<int>(longest) * kGlyph + 2 * kPadding;
}
int boxHeight(size_t n) {
  return static_cast<int>(n) * kLineHeight + 2 * kPadding;
}

void drawLines(const std::vector<std::string>& lines, size_t n, int k, uint32_t* pixels, int w,
               int h, int clipRight) {
  for (size_t i = 0; i < n; ++i) {
    const int top = (kPadding + static_cast<int>(i) * kLineHeight + 1) * k;
    drawOverlayText(lines[i], kPadding * k, top, k, kText, pixels, w, h, clipRight);
  }
}

size_t longestOf(const std::vector<std::string>& lines, size_t n) {
  size_t longest = 0;
  for (size_t i = 0; i < n; ++i) longest = std::max(longest, lines[i].size());
  return longest;
}
}  // namespace

void drawProgress(const std::vector<std::string>& lines, uint32_t* pixels, int w, int h) {
  const int k = std::max(1, w / 320);
  // A 640 x 400 picture has k 2, so (200 - 4) / 10 = 19 lines fit. The clamp to 0 below keeps a
  // negative count from turning into a huge size_t.
  const int fit = (h / k - 2 * kPadding) / kLineHeight;
  const size_t n = std::min(lines.size(), static_cast<size_t>(std::max(0, fit)));
  if (n == 0) return;
  // The box's width is also the clip column for the text, so a line too long for the picture stops
  // at its edge.
  const int boxW = std::min(w, boxWidth(longestOf(lines, n)) * k);
  const int boxH = boxHeight(n) * k;
  darkenBox(pixels, w, 0, 0, boxW, std::min(boxH, h));
  drawLines(lines, n, k, pixels, w, h, boxW);
}

std::optional<ViewRect> placeInBars(ViewRect picture, int winW, int winH, int w, int h,
                                    int margin) {
  const int below = winH - (picture.y + picture.h);
  // picture.x is the width of the left bar, which must hold the box and a margin on both sides.
  if (picture.x >= w + 2 * margin && winH >= h + 2 * margin) return ViewRect{margin, margin, w, h};
  // The bars above and below run the window's full width, so one width check serves both.
  if (winW >= w + 2 * margin) {
    if (below >= h + 2 * margin) return ViewRect{margin, picture.y + picture.h + margin, w, h};
    if (picture.y >= h + 2 * margin) return ViewRect{margin, margin, w, h};
  }
  return std::nullopt;
}

std::optional<BarPicture> progressInBars(const std::vector<std::string>& lines, ViewRect picture,
                                         int winW, int winH) {
  BarPicture bar;
  if (!progressInBars(lines, picture, winW, winH, bar)) return std::nullopt;
  return bar;
}

bool progressInBars(const std::vector<std::string>& lines, ViewRect picture, int winW, int winH,
                    BarPicture& bar) {
  if (lines.empty() || picture.h <= 0) return false;
  const int boxW = boxWidth(longestOf(lines, lines.size()));
  const int boxH = boxHeight(lines.size());
  // Tries the largest scale first. For a 1440 x 1080 picture at x 240 in a 1920 x 1080 window, k
  // starts at 5; lines of 10 characters are 84 font pixels wide, and k 3 needs 252 + 16 = 268, too
  // much for the bar, while k 2 needs 168 + 16 = 184 and fits.
  for (int k = std::max(1, picture.h / 200); k >= 1; --k) {
    const auto at = placeInBars(picture, winW, winH, boxW * k, boxH * k, kBarMargin);
    if (!at) continue;
    bar.at = *at;
    // assign also wipes the last frame's text, since it sets each pixel to the box colour.
    bar.pixels.assign(static_cast<size_t>(at->w) * static_cast<size_t>(at->h), kBarBox);
    drawLines(lines, lines.size(), k, bar.pixels.data(), at->w, at->h, at->w);
    return true;
  }
  return false;
}

}  // namespace zx::host
