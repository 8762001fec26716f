// Text in pictures, drawn with the project's fonts: the 8 x 8 bitmap font, the 8 x 16 console
// font and the stroked font, scaled, with outlines and shadows.
#pragma once

#include <string_view>
#include <vector>

#include "image.h"
#include "palette.h"

namespace zx::datagen {

// A coverage mask the size of a picture; text is drawn into it, then coloured.
struct Mask {
  int w, h;
  std::vector<uint8_t> on;
  Mask(int width, int height) : w(width), h(height), on(static_cast<size_t>(width) * height, 0) {}
  bool get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) on[y * w + x] = 1;
  }
};

// Width in pixels of a bitmap-font text at the given scale.
int bitmapTextWidth(std::string_view s, int scale);
int strokeTextWidth(std::string_view s, double scale);

// Adds text to a mask. (x, y) is the top-left corner; for the stroked font y is the cap line.
void bitmapText(Mask& m, int x, int y, std::string_view s, int scale);
void consoleText(Mask& m, int x, int y, std::string_view s);
void strokeText(Mask& m, double x, double y, std::string_view s, double scale, double pen);

// Colours a mask into the picture: fill with a vertical ramp gradient between rows y0 and y1
// (light at the top), an outline of `outline` pixels and a drop shadow offset by `shadow`.
void paintMask(Image& img, const Mask& m, Ramp fill, int y0, int y1, double lo, double hi,
               int outline, uint8_t outlineColour, int shadow, uint8_t shadowColour);
// Plain colour, optional 1-pixel shadow to the bottom right.
void paintFlat(Image& img, const Mask& m, uint8_t colour, int shadow, uint8_t shadowColour);

}  // namespace zx::datagen
