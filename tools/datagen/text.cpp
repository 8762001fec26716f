/*
 * Text is rendered in two stages: the drawing functions only set pixels in a Mask, and paintMask
 * or paintFlat then turns the finished mask into colours in an Image. Because drawing only adds
 * pixels, several strings can share one mask and get a common outline and shadow. The width
 * functions sum the same advances the drawing functions use, so a caller can align a string before
 * drawing it.
 */
#include "text.h"

#include <cmath>

#include "platform/fonts.h"

namespace zx::datagen {

int bitmapTextWidth(std::string_view s, int scale) {
  return static_cast<int>(s.size()) * 8 * scale;
}

// Sums the advances unrounded and rounds once at the end; the extra reach of the pen is not
// included.
int strokeTextWidth(std::string_view s, double scale) {
  double w = 0;
  for (char c : s) {
    const auto& g = fonts::strokeGlyph(static_cast<uint8_t>(c));
    w += (g.right - g.left) * scale;
  }
  return static_cast<int>(w + 0.5);
}

void bitmapText(Mask& m, int x, int y, std::string_view s, int scale) {
  for (char c : s) {
    const auto rows = fonts::bitmapGlyph(static_cast<uint8_t>(c));
    // Bit 7 is the leftmost pixel, and each set bit becomes a block of scale x scale mask pixels.
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        if (rows[r] & (0x80 >> b))
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx) m.set(x + b * scale + sx, y + r * scale + sy);
    x += 8 * scale;
  }
}

void consoleText(Mask& m, int x, int y, std::string_view s) {
  for (char c : s) {
    const auto rows = fonts::consoleGlyph(static_cast<uint8_t>(c));
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        if (rows[r] & (0x80 >> b)) m.set(x + b, y + r);
    x += 8;
  }
}

namespace {

void thickLine(Mask& m, double x0, double y0, double x1, double y1, double pen) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Discs are stamped at most half a pixel apart, so the line has no gaps. The + 1 keeps the
  // division by steps valid when both ends coincide.
  const int steps = static_cast<int>(len * 2) + 1;
  for (int k = 0; k <= steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    const double cx = x0 + dx * t, cy = y0 + dy * t;
    // The cast truncates towards zero, so the box is widened by a pixel to cover the whole disc.
    for (int y = static_cast<int>(cy - pen) - 1; y <= static_cast<int>(cy + pen) + 1; ++y)
      for (int x = static_cast<int>(cx - pen) - 1; x <= static_cast<int>(cx + pen) + 1; ++x) {
        const double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
        if (ex * ex + ey * ey <= pen * pen) m.set(x, y);
      }
  }
}

}  // namespace

void strokeText(Mask& m, double x, double y, std::string_view s, double scale, double pen) {
  for (char c : s) {
    const auto& g = fonts::strokeGlyph(static_cast<uint8_t>(c));
    // Puts the glyph's left bound on x: with left -8, scale 2 and x 100, ox is 116 and a point at
    // -8 lands on 100.
    const double ox = x - g.left * scale;
    const double oy = y - fonts::kStrokeCapTop * scale;
    for (size_t i = 1; i < g.points.size(); ++i) {
      const auto& a = g.points[i - 1];
      const auto& b = g.points[i];
      if (b.penUp) continue;
      thickLine(m, ox + a.x * scale, oy + a.y * scale, ox + b.x * scale, oy + b.y * scale, pen);
    }
    // A lone point forms no segment above, so a zero-length line stamps it as a dot.
    if (g.points.size() == 1) {
      const auto& a = g.points[0];
      thickLine(m, ox + a.x * scale, oy + a.y * scale, ox + a.x * scale, oy + a.y * scale, pen);
    }
    x += (g.right - g.left) * scale;
  }
}

void paintMask(Image& img, const Mask& m, Ramp fill, int y0, int y1, double lo, double hi,
               int outline, uint8_t outlineColour, int shadow, uint8_t shadowColour) {
  // The + r rounds out the disc: radius 1 includes the diagonal neighbours (2 <= 2), radius 2
  // leaves out its corners (8 > 6).
  auto near = [&](int x, int y, int r) {
    for (int oy = -r; oy <= r; ++oy)
      for (int ox = -r; ox <= r; ++ox)
        if (ox * ox + oy * oy <= r * r + r && m.get(x + ox, y + oy)) return true;
    return false;
  };
  // Goes first so that outline and fill cover it; using the outline radius makes the shadow match
  // the outlined shape.
  if (shadow > 0)
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if (near(x - shadow, y - shadow, outline)) img.set(x, y, shadowColour);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      if (m.get(x, y)) {
        // With y0 10 and y1 20, row 10 gives hi and row 20 gives lo; rows outside that span
        // extrapolate beyond them.
        const double t = y1 > y0 ? 1.0 - static_cast<double>(y - y0) / (y1 - y0) : 1.0;
        // A bright bevel on the upper-left edge of each stroke.
        double v = lo + (hi - lo) * t;
        if (!m.get(x - 1, y - 1)) v += 0.2;
        if (!m.get(x + 1, y + 1)) v -= 0.15;
        img.set(x, y, fill.at(v));
      } else if (outline > 0 && near(x, y, outline)) {
        img.set(x, y, outlineColour);
      }
    }
}

void paintFlat(Image& img, const Mask& m, uint8_t colour, int shadow, uint8_t shadowColour) {
  if (shadow > 0)
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if (m.get(x - shadow, y - shadow) && !m.get(x, y)) img.set(x, y, shadowColour);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (m.get(x, y)) img.set(x, y, colour);
}

}  // namespace zx::datagen
