/*
 * Maps a decoded PNG onto one-byte palette indices for a VCX picture. pngToPicture rejects sizes
 * beyond the header limits, copies an indexed image's indices unchanged, and otherwise tests an
 * RGBA pixel for transparency, a cached answer and the colour of entry 0 before falling back on
 * nearestIndex. Palette components are six-bit DAC values, so they go through dacTo8 before being
 * compared with PNG colours.
 */
#include "png_convert.h"

namespace zx::vcx {

Palette greyPalette() {
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    // Scales 0-255 to the DAC's 0-63, rounding down: 128 gives 31 and 255 gives 63.
    const uint8_t v = static_cast<uint8_t>(i * 63 / 255);
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = v;
  }
  return p;
}

uint8_t nearestIndex(const Palette& palette, uint8_t r, uint8_t g, uint8_t b, int first) {
  int best = first;
  // Negative means no candidate yet, so the first entry tried is taken whatever its distance.
  long bestDist = -1;
  for (int i = first; i < 256; ++i) {
    const long dr = static_cast<long>(dacTo8(palette[3 * i])) - r;
    const long dg = static_cast<long>(dacTo8(palette[3 * i + 1])) - g;
    const long db = static_cast<long>(dacTo8(palette[3 * i + 2])) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

bool pngToPicture(const PngImage& png, const Palette& palette, Picture& picture, Error& error) {
  if (png.width < 0 || png.height < 0 || static_cast<uint32_t>(png.width) > kMaxVcxWidth ||
      static_cast<uint32_t>(png.height) > kMaxVcxHeight) {
    error = {Error::Kind::Content, "too large for a VCX picture"};
    return false;
  }
  picture.width = static_cast<uint16_t>(png.width);
  picture.height = static_cast<uint16_t>(png.height);
  const size_t count = static_cast<size_t>(png.width) * png.height;
  picture.pixels.resize(count);
  if (png.indexed) {
    picture.pixels = png.indices;
    return true;
  }
  // Exact colours repeat a lot in pixel art: remember the answer per colour.
  std::vector<int> cache(1 << 18, -1);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t r = png.rgba[4 * i];
    const uint8_t g = png.rgba[4 * i + 1];
    const uint8_t b = png.rgba[4 * i + 2];
    const uint8_t a = png.rgba[4 * i + 3];
    if (a < 128) {
      picture.pixels[i] = 0;
      continue;
    }
    // Six bits per channel fill the 18-bit cache index: pure red gives 63 << 12 = 258048.
    const size_t key = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
    // The key drops the low two bits; only use it for colours that are exact DAC expansions.
    const bool exactDac = dacTo8(static_cast<uint8_t>(r >> 2)) == r &&
                          dacTo8(static_cast<uint8_t>(g >> 2)) == g &&
                          dacTo8(static_cast<uint8_t>(b >> 2)) == b;
    if (exactDac && cache[key] >= 0) {
      picture.pixels[i] = static_cast<uint8_t>(cache[key]);
      continue;
    }
    uint8_t idx;
    // nearestIndex starts at entry 1 by default, so an exact match with entry 0 has to be caught
    // first.
    if (dacTo8(palette[0]) == r && dacTo8(palette[1]) == g && dacTo8(palette[2]) == b) {
      idx = 0;
    } else {
      idx = nearestIndex(palette, r, g, b);
    }
    if (exactDac) cache[key] = idx;
    picture.pixels[i] = idx;
  }
  return true;
}

}  // namespace zx::vcx
