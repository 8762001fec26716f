/*
 * Draws the desktop icons in two ways. One resamples the indexed helicopter sprite by averaging
 * its pixels and turns palette entries into RGBA. The other computes a badge from shapes in unit
 * coordinates, where a point test gives the colour and repeated sampling smooths the edges. The
 * SVG text is built from the same shape constants, so a change to them reaches both forms of the
 * badge.
 */
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "sprites.h"

namespace zx::datagen {

RgbaImage helicopterIcon(int size, const PaletteBytes& palette) {
  // The model nose up, on a square canvas.
  const Image file = helicopterFrame(0.15).flippedVertically();
  const int side = std::max(file.w, file.h);
  const int ox = (side - file.w) / 2, oy = (side - file.h) / 2;
  RgbaImage out;
  out.size = size;
  out.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Area average over the source pixels covered by this icon pixel (integer maths).
      const int sx0 = x * side / size, sx1 = std::max(sx0 + 1, (x + 1) * side / size);
      // At least one source pixel is taken even when the icon is larger than the sprite: with side
      // 100 and size 256, x = 1 gives the span 0 to 0, widened to 0 to 1. That also keeps n above
      // zero for the alpha division.
      const int sy0 = y * side / size, sy1 = std::max(sy0 + 1, (y + 1) * side / size);
      long r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          ++n;
          const int fx = sx - ox, fy = sy - oy;
          // Points in the square's padding, like those of index 0 below, count in n but not in a:
          // they lower the alpha without darkening the colour.
          if (fx < 0 || fy < 0 || fx >= file.w || fy >= file.h) continue;
          const uint8_t idx = file.get(fx, fy);
          if (!idx) continue;
          // Palette components run from 0 to 63: 32 becomes 32 * 255 / 63 = 129, and 63 becomes
          // 255.
          r += palette[3 * idx] * 255 / 63;
          g += palette[3 * idx + 1] * 255 / 63;
          b += palette[3 * idx + 2] * 255 / 63;
          ++a;
        }
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (a > 0) {
        p[0] = static_cast<uint8_t>(r / a);
        p[1] = static_cast<uint8_t>(g / a);
        p[2] = static_cast<uint8_t>(b / a);
        p[3] = static_cast<uint8_t>(a * 255 / n);
      }
    }
  return out;
}

namespace {

// The badge in unit coordinates (0 to 1, y down), shared by the pixel and the SVG icon.
constexpr double kDiscR = 0.47, kRingW = 0.07;
constexpr double kBodyX = 0.5, kBodyY = 0.40, kBodyRx = 0.12, kBodyRy = 0.18;
constexpr double kBoomHalfW = 0.045, kBoomTop = 0.5, kBoomBottom = 0.84;
constexpr double kFinHalfW = 0.13, kFinTop = 0.78, kFinBottom = 0.85;
// The upper blade tips lie over the ring but must stay inside the disc: they reach about 0.46 from
// the centre, against a radius of 0.47. The pixel badge cuts off whatever lies outside; the SVG
// does not clip.
constexpr double kRotorY = 0.38, kRotorHalf = 0.33, kRotorW = 0.075;
constexpr uint8_t kBlue[3] = {0x14, 0x2c, 0x6a};
constexpr uint8_t kGold[3] = {0xf2, 0xb4, 0x1e};
constexpr uint8_t kWhite[3] = {0xfa, 0xfa, 0xfa};

// Clamping t to the segment makes the distance beyond an end the distance to that end, which gives
// the blades round tips. The ends must differ, as the squared length is the divisor.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool inHelicopter(double x, double y) {
  const double ex = (x - kBodyX) / kBodyRx, ey = (y - kBodyY) / kBodyRy;
  if (ex * ex + ey * ey <= 1.0) return true;
  if (std::abs(x - 0.5) <= kBoomHalfW && y >= kBoomTop && y <= kBoomBottom) return true;
  if (std::abs(x - 0.5) <= kFinHalfW && y >= kFinTop && y <= kFinBottom) return true;
  const double d = kRotorHalf / std::sqrt(2.0);
  return segmentDistance(x, y, 0.5 - d, kRotorY - d, 0.5 + d, kRotorY + d) <= kRotorW / 2 ||
         segmentDistance(x, y, 0.5 - d, kRotorY + d, 0.5 + d, kRotorY - d) <= kRotorW / 2;
}

// The colour at a point, or nullptr outside the disc.
const uint8_t* badgeColour(double x, double y) {
  const double r = std::hypot(x - 0.5, y - 0.5);
  if (r > kDiscR) return nullptr;
  if (inHelicopter(x, y)) return kWhite;
  return r > kDiscR - kRingW ? kGold : kBlue;
}

}  // namespace

RgbaImage badgeIcon(int size) {
  constexpr int kSub = 8;  // samples per pixel each way
  RgbaImage out;
  out.size = size;
  out.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0}, n = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const double u = (x + (sx + 0.5) / kSub) / size, v = (y + (sy + 0.5) / kSub) / size;
          const uint8_t* c = badgeColour(u, v);
          if (!c) continue;
          for (int k = 0; k < 3; ++k) sum[k] += c[k];
          ++n;
        }
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (n == 0) continue;
      // Only samples inside the disc enter the mean, so the rim keeps its gold; with 48 of 64
      // inside, alpha is 48 * 255 / 64 = 191.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(sum[k] / n);
      p[3] = static_cast<uint8_t>(n * 255 / (kSub * kSub));
    }
  return out;
}

std::string badgeIconSvg() {
  auto hex = [](const uint8_t* c) {
    std::ostringstream o;
    o << '#' << std::hex;
    for (int k = 0; k < 3; ++k) o << (c[k] < 16 ? "0" : "") << int(c[k]);
    return o.str();
  };
  const double d = kRotorHalf / std::sqrt(2.0);
  std::ostringstream o;
  // Later shapes cover earlier ones: the smaller blue circle leaves the gold visible as a ring,
  // and white comes last. Round line caps match the clamped distance in the pixel badge.
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
       "viewBox=\"0 0 1 1\">\n"
    << "  <circle cx=\"0.5\" cy=\"0.5\" r=\"" << kDiscR << "\" fill=\"" << hex(kGold) << "\"/>\n"
    << "  <circle cx=\"0.5\" cy=\"0.5\" r=\"" << kDiscR - kRingW << "\" fill=\"" << hex(kBlue)
    << "\"/>\n"
    << "  <g fill=\"" << hex(kWhite) << "\" stroke=\"none\">\n"
    << "    <ellipse cx=\"" << kBodyX << "\" cy=\"" << kBodyY << "\" rx=\"" << kBodyRx << "\" ry=\""
    << kBodyRy << "\"/>\n"
    << "    <rect x=\"" << 0.5 - kBoomHalfW << "\" y=\"" << kBoomTop << "\" width=\""
    << 2 * kBoomHalfW << "\" height=\"" << kBoomBottom - kBoomTop << "\"/>\n"
    << "    <rect x=\"" << 0.5 - kFinHalfW << "\" y=\"" << kFinTop << "\" width=\"" << 2 * kFinHalfW
    << "\" height=\"" << kFinBottom - kFinTop << "\"/>\n"
    << "  </g>\n"
    << "  <g stroke=\"" << hex(kWhite) << "\" stroke-width=\"" << kRotorW
    << "\" stroke-linecap=\"round\">\n"
    << "    <line x1=\"" << 0.5 - d << "\" y1=\"" << kRotorY - d << "\" x2=\"" << 0.5 + d
    << "\" y2=\"" << kRotorY + d << "\"/>\n"
    << "    <line x1=\"" << 0.5 - d << "\" y1=\"" << kRotorY + d << "\" x2=\"" << 0.5 + d
    << "\" y2=\"" << kRotorY - d << "\"/>\n"
    << "  </g>\n"
    << "</svg>\n";
  return o.str();
}

}  // namespace zx::datagen
