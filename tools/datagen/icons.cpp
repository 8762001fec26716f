#include "icons.h"

#include <algorithm>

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
      const int sy0 = y * side / size, sy1 = std::max(sy0 + 1, (y + 1) * side / size);
      long r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          ++n;
          const int fx = sx - ox, fy = sy - oy;
          if (fx < 0 || fy < 0 || fx >= file.w || fy >= file.h) continue;
          const uint8_t idx = file.get(fx, fy);
          if (!idx) continue;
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

}  // namespace zx::datagen
