/*
 * Paints the three full-screen pictures from back to front, so the order of the drawing calls
 * decides what covers what. Text and the rotor are first collected in a Mask of screen size and
 * then coloured onto the image by paintMask or paintFlat. Backgrounds come from a dithered ramp, a
 * darkened piece of terrain or a plain fill with a frame. Nothing is kept between calls; even the
 * stars come from a hash with a fixed seed.
 */
#include "screens.h"

#include <cmath>
#include <string>

#include "mathx.h"
#include "palette.h"
#include "sprites.h"
#include "text.h"

namespace zx::datagen {
namespace {

constexpr int kW = 320, kH = 200;

// A vertical gradient over a ramp, dithered.
void gradient(Image& img, Ramp r, double top, double bottom) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      // The position on the ramp is fractional, and its fraction is compared with the dither
      // pattern to choose between two neighbouring entries. For the intro the bottom row reaches
      // 0.22 * 12 = 2.64, so it mixes entries 2 and 3. The image must be more than one row high
      // because of the division.
      const double v = lerp(top, bottom, static_cast<double>(y) / (img.h - 1)) * (r.count - 1);
      int k = static_cast<int>(std::floor(v));
      if (v - k > bayer4(x, y)) ++k;
      img.set(x, y, r[k]);
    }
}

// The helicopter as the game shows it at a given step, nose up.
Image heliAtStep(int s) {
  // Sprites are stored upside down, so file row 0 lands on the bottom row here. Only every s-th
  // pixel is taken: at step 2, output column 0 reads file column 1. Rows and columns that do not
  // fill a whole step are dropped.
  const Image file = helicopterFrame(0.15);
  const int bands = file.h / s, cols = file.w / s;
  Image out(cols, bands, 0);
  for (int i = 1; i <= bands; ++i)
    for (int j = 1; j <= cols; ++j) out.set(j - 1, bands - i, file.get(j * s - 1, (i - 1) * s));
  return out;
}

// Index 0 in the source is transparent and leaves the destination as it was.
void blit(Image& dst, const Image& src, int x0, int y0) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      if (src.get(x, y)) dst.set(x0 + x, y0 + y, src.get(x, y));
}

// The shadow of a sprite on the ground: the pixels under its silhouette, darkened.
void shadowOf(Image& dst, const Image& src, int x0, int y0, int steps) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      if (src.get(x, y) && dst.inside(x0 + x, y0 + y))
        dst.set(x0 + x, y0 + y, darker(dst.get(x0 + x, y0 + y), steps));
}

// The menu's bevelled frame band, 20 pixels in from the edge.
void frame(Image& img) {
  // Each pass colours two rings at equal distance from ring 10: pass 0 gives 231 to ring 10 alone,
  // pass 10 gives 241 to rings 0 and 20. The band is therefore darkest along its middle and covers
  // rings 0 to 20 on all four sides.
  for (int i = 0; i <= 10; ++i) {
    const uint8_t c = static_cast<uint8_t>(231 + i);
    const int a = 10 - i, b = 10 + i;
    for (int d : {a, b}) {
      if (d > 20) continue;
      for (int x = d; x < kW - d; ++x) {
        img.set(x, d, c);
        img.set(x, kH - 1 - d, c);
      }
      for (int y = d; y < kH - d; ++y) {
        img.set(d, y, c);
        img.set(kW - 1 - d, y, c);
      }
    }
  }
}

void centredBitmap(Image& img, int y, const std::string& s, int scale, uint8_t colour,
                   uint8_t shadow) {
  Mask m(kW, kH);
  bitmapText(m, (kW - bitmapTextWidth(s, scale)) / 2, y, s, scale);
  paintFlat(img, m, colour, 1, shadow);
}

}  // namespace

Image introPicture() {
  Image img(kW, kH, pal::kMenuBack);
  // This repaints every pixel, so the fill colour above does not show.
  gradient(img, pal::kMenuText, 0.0, 0.22);
  // Stars.
  for (int k = 0; k < 90; ++k) {
    // Different bits of one hash give the column, row and brightness; the shade runs over entries
    // 6 to 12, the brighter part of the ramp.
    const uint32_t h = hash3(k, 7, 901);
    const int x = static_cast<int>(h % kW), y = static_cast<int>((h >> 9) % kH);
    img.set(x, y, pal::kMenuText[static_cast<int>(6 + (h >> 20) % 7)]);
  }
  // The emblem: a gold ring round a turning rotor.
  const double cx = 160, cy = 66;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > 40 && d < 48) {
        // This is 1 where the ring faces the top left and -1 at the bottom right. The inner half
        // flips the sign, which makes the ring look raised: at the top left the outer half gets
        // 0.55 + 0.35 + 0.1 = 1.0 and the inner half 0.3.
        const double lit = -(dx + dy) / (d * 1.414);
        const double across = (d - 40) / 8;
        img.set(x, y, pal::kTitle.at(0.55 + 0.35 * lit * (across < 0.5 ? -1 : 1) + 0.1));
      } else if (d >= 48 && d < 50) {
        img.set(x, y, pal::kOutline);
      } else if (d <= 40 && d >= 38) {
        img.set(x, y, pal::kOutline);
      }
    }
  Mask rotor(kW, kH);
  for (int k = 0; k < 4; ++k) {
    const double a = k * kPi / 2 + 0.35;
    // The blades stop at radius 36, inside the ring's inner outline at 38. They taper outwards:
    // the half width of 3 shrinks to 2.7 at t = 6 and to about 1.2 at the tip.
    for (double t = 6; t < 36; t += 0.5)
      for (int w = -3; w <= 3; ++w) {
        const double px = cx + t * dcos(a) - w * dsin(a) * (1 - t / 60);
        const double py = cy + t * dsin(a) + w * dcos(a) * (1 - t / 60);
        rotor.set(static_cast<int>(px), static_cast<int>(py));
      }
  }
  // The hub disc of radius 7 covers the blade roots, which begin at radius 6.
  for (int y = -7; y <= 7; ++y)
    for (int x = -7; x <= 7; ++x)
      if (x * x + y * y <= 49) rotor.set(static_cast<int>(cx) + x, static_cast<int>(cy) + y);
  paintMask(img, rotor, pal::kSteel, 30, 100, 0.35, 0.95, 1, pal::kOutline, 2, pal::kNearBlack);
  Mask name(kW, kH);
  const std::string title = "ZEPHRAXON";
  const double scale = 1.45;
  strokeText(name, (kW - strokeTextWidth(title, scale)) / 2.0, 124, title, scale, 2.2);
  paintMask(img, name, pal::kTitle, 124, 156, 0.35, 1.0, 2, pal::kOutline, 3, pal::kNearBlack);
  centredBitmap(img, 172, "a game for the VGA screen", 1, pal::kMenuText[11], pal::kNearBlack);
  return img;
}

Image titlePicture(const Image& terrain) {
  Image img(kW, kH);
  // A stretch of the forest and lakes, dimmed so that the name stands out.
  const int row0 = 1860;
  // The terrain must be at least 320 pixels wide and reach row 2059. The top 70 rows, behind the
  // name and the line under it, are darkened twice as many steps as the rest.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int steps = y < 70 ? 4 : 2;
      img.set(x, y, darker(terrain.get(x, row0 + y), steps));
    }
  const Image heli = heliAtStep(2);
  // The shadow goes down before the helicopter, otherwise it would darken the sprite where the two
  // overlap. It lies 20 pixels right and 22 down from the body.
  shadowOf(img, heli, 196, 74, 3);
  blit(img, heli, 176, 52);
  Mask name(kW, kH);
  const std::string title = "Zephraxon";
  const double scale = 1.75;
  strokeText(name, 14, 12, title, scale, 3.0);
  paintMask(img, name, pal::kTitle, 8, 52, 0.3, 1.0, 2, pal::kOutline, 3, pal::kNearBlack);
  Mask sub(kW, kH);
  bitmapText(sub, 24, 64, "Helicopter strike", 1);
  paintFlat(img, sub, pal::kMenuText[12], 1, pal::kNearBlack);
  Mask press(kW, kH);
  const std::string p = "Press a key or click to fly";
  bitmapText(press, (kW - bitmapTextWidth(p, 1)) / 2, 184, p, 1);
  paintFlat(img, press, pal::kYellowWhite, 1, pal::kNearBlack);
  return img;
}

Image helpPicture() {
  Image img(kW, kH, pal::kMenuBack);
  frame(img);
  Mask head(kW, kH);
  const std::string h = "Keyboard Controls";
  const double scale = 0.72;
  strokeText(head, (kW - strokeTextWidth(h, scale)) / 2.0, 25, h, scale, 1.2);
  paintMask(img, head, pal::kTitle, 26, 50, 0.4, 1.0, 1, pal::kOutline, 2, pal::kNearBlack);
  // Three columns: the key, the key of a keyboard without a keypad beside it (the window's
  // default bindings), what it does.
  struct Line {
    const char* key;
    const char* other;
    const char* what;
  };
  const Line lines[] = {
      {"Mouse", "", "steer"},
      {"Left button", "", "higher"},
      {"Right button", "", "lower"},
      {"Both / middle", "", "fire gun"},
      {"Enter", "", "rockets"},
      {"Space", "", "bomb"},
      {"Keypad 1", "Z", "missile"},
      {"= and -", "", "fast/slow"},
      {"Keypad 8 4 2 6", "W A S D", "move"},
      {"Arrow keys", "", "move"},
      {"Keypad 5", "F1", "this help"},
      {"Esc", "", "menu"},
  };
  // The first column starts just inside the frame, whose innermost ring is at 20.
  constexpr int kKeyX = 24, kOtherX = 148, kWhatX = 218;
  auto dotsBetween = [](Mask& dots, int from, int to, int y) {
    for (int x = from + 4; x < to - 2; x += 4) dots.set(x, y + 6);
  };
  // Twelve lines of 10 pixels put the last one at 157. Another line would start at 167 and run
  // into the prompt at 168.
  int y = 47;
  for (const Line& l : lines) {
    // Each part of the line has its own mask because each is painted in its own colour.
    Mask k(kW, kH), other(kW, kH), wmask(kW, kH), dots(kW, kH);
    bitmapText(k, kKeyX, y, l.key, 1);
    const int keyEnd = kKeyX + bitmapTextWidth(l.key, 1);
    if (*l.other) {
      bitmapText(other, kOtherX, y, l.other, 1);
      dotsBetween(dots, keyEnd, kOtherX, y);
      dotsBetween(dots, kOtherX + bitmapTextWidth(l.other, 1), kWhatX, y);
    } else {
      dotsBetween(dots, keyEnd, kWhatX, y);
    }
    bitmapText(wmask, kWhatX, y, l.what, 1);
    paintFlat(img, k, pal::kYellowMark, 1, pal::kNearBlack);
    paintFlat(img, other, pal::kYellowWhite, 1, pal::kNearBlack);
    paintFlat(img, dots, pal::kMenuText[6], 0, pal::kNearBlack);
    paintFlat(img, wmask, pal::kMenuText[12], 1, pal::kNearBlack);
    y += 10;
  }
  centredBitmap(img, 168, "Press a key or click", 1, pal::kMenuText[8], pal::kNearBlack);
  return img;
}

}  // namespace zx::datagen
