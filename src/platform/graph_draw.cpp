// Drawing of the graphics library: filled bars, outlines and text in the bitmap and the stroked
// font. Everything is clipped to the 320 x 200 screen.
#include <algorithm>
#include <array>
#include <utility>

#include "platform/fonts.h"
#include "platform/graph.h"

namespace zx::platform {

namespace {

// The 8 x 8 fill patterns: a set bit draws the fill colour, a clear bit the background (0).
// Row y of the pattern applies to screen rows y, y + 8, ...; bit 7 is the column x % 8 == 0.
constexpr std::array<std::array<uint8_t, 8>, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 empty: background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 2 horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 thin slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 4 thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // 5 thick back slashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 6 thin back slashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 cross hatch
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 9 interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
}};

// Division rounding towards minus infinity (the stroked font has coordinates on both sides of
// its origin).
int floorDiv(int a, int b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Stroked font size 0 is the font's normal size, the same as size 4.
constexpr uint16_t kStrokeNormalSize = 4;

}  // namespace

void Graph::setFillStyle(uint16_t pattern, uint16_t colour) {
  if (pattern >= kFillPatterns.size()) {
    result_ = grError;
    return;
  }
  fillPattern_ = pattern;
  fillColour_ = colour;
}

void Graph::bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  int x0 = std::min(left, right), x1 = std::max(left, right);
  int y0 = std::min(top, bottom), y1 = std::max(top, bottom);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kScreenWidth - 1);
  y1 = std::min(y1, kScreenHeight - 1);
  if (x0 > x1 || y0 > y1) return;
  const uint8_t ink = pixelFor(fillColour_);
  const auto& pattern = kFillPatterns[fillPattern_];
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = video_.bytes.data() + y * kScreenWidth;
    const uint8_t bits = pattern[static_cast<size_t>(y & 7)];
    if (bits == 0xFF || bits == 0x00) {
      std::fill(row + x0, row + x1 + 1, bits ? ink : uint8_t{0});
      continue;
    }
    for (int x = x0; x <= x1; ++x) row[x] = (bits & (0x80u >> (x & 7))) ? ink : uint8_t{0};
  }
}

void Graph::rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const uint8_t ink = pixelFor(colour_);
  line(left, top, right, top, ink);
  line(right, top, right, bottom, ink);
  line(right, bottom, left, bottom, ink);
  line(left, bottom, left, top, ink);
}

void Graph::setTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  // Only the bitmap font and the small stroked font ship with this library.
  if (font != 0 && font != 2) {
    result_ = grFontNotFound;
    return;
  }
  font_ = font;
  direction_ = direction == 1 ? 1 : 0;
  if (size == 0) size = font == 0 ? 1 : kStrokeNormalSize;
  charSize_ = std::min<uint16_t>(size, 10);
}

int Graph::strokeScaled(int units) const {
  // One font unit is size / 10 pixels: at size 4 the capitals (21 units) are 9 rows tall.
  return floorDiv(units * charSize_ * 2 + 10, 20);
}

int Graph::textWidth(std::string_view text) const {
  if (font_ == 0) return static_cast<int>(text.size()) * 8 * charSize_;
  int units = 0;
  for (char c : text) {
    const auto& glyph = fonts::strokeGlyph(static_cast<uint8_t>(c));
    units += glyph.right - glyph.left;
  }
  return strokeScaled(units);
}

int Graph::textHeight() const {
  if (font_ == 0) return 8 * charSize_;
  return strokeScaled(fonts::kStrokeBaseline - fonts::kStrokeCapTop) + 1;
}

void Graph::outTextXY(int16_t x, int16_t y, std::string_view text) {
  const uint8_t ink = pixelFor(colour_);
  // Glyphs are laid out left to right from (0, 0) at the text's top-left corner; vertical text is
  // that layout turned a quarter left, reading upwards, with its box's top-left corner at (x, y).
  const int width = textWidth(text);
  auto toScreen = [&](int dx, int dy) -> std::pair<int, int> {
    if (direction_ == 0) return {x + dx, y + dy};
    return {x + dy, y + width - 1 - dx};
  };
  auto plot = [&](int dx, int dy) {
    const auto [sx, sy] = toScreen(dx, dy);
    putPixel(sx, sy, ink);
  };

  if (font_ == 0) {
    const int size = charSize_;
    int pen = 0;
    for (char c : text) {
      const auto glyph = fonts::bitmapGlyph(static_cast<uint8_t>(c));
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          if (!(glyph[static_cast<size_t>(row)] & (0x80u >> col))) continue;
          for (int sy = 0; sy < size; ++sy) {
            for (int sx = 0; sx < size; ++sx) plot(pen + col * size + sx, row * size + sy);
          }
        }
      }
      pen += 8 * size;
    }
    return;
  }

  int penUnits = 0;
  for (char c : text) {
    const auto& glyph = fonts::strokeGlyph(static_cast<uint8_t>(c));
    int lastX = 0, lastY = 0;
    for (size_t n = 0; n < glyph.points.size(); ++n) {
      const fonts::StrokePoint& p = glyph.points[n];
      const int px = strokeScaled(penUnits + p.x - glyph.left);
      const int py = strokeScaled(p.y - fonts::kStrokeCapTop);
      const bool single = p.penUp && (n + 1 == glyph.points.size() || glyph.points[n + 1].penUp);
      if (single) {
        plot(px, py);
      } else if (!p.penUp) {
        const auto [ax, ay] = toScreen(lastX, lastY);
        const auto [bx, by] = toScreen(px, py);
        line(ax, ay, bx, by, ink);
      }
      lastX = px;
      lastY = py;
    }
    penUnits += glyph.right - glyph.left;
  }
}

void Graph::putPixel(int x, int y, uint8_t value) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  video_.bytes[static_cast<size_t>(y * kScreenWidth + x)] = value;
}

void Graph::line(int x0, int y0, int x1, int y1, uint8_t value) {
  // Bresenham's line, both end points included.
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int dy = y1 > y0 ? y0 - y1 : y1 - y0;
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    putPixel(x0, y0, value);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += stepY;
    }
  }
}

}  // namespace zx::platform
