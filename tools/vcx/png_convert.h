// Turning a PNG back into palette indices.
#pragma once

#include <string>

#include "vcx_io.h"

namespace zx::vcx {

// A palette of 256 greys, used when no game palette is at hand.
Palette greyPalette();

// Index of the palette entry from `first` to 255 nearest to an 8-bit colour (squared distance;
// the lowest index wins a tie).
uint8_t nearestIndex(const Palette& palette, uint8_t r, uint8_t g, uint8_t b, int first = 1);

// An indexed PNG keeps its indices as they are; an RGB(A) PNG maps each pixel to the nearest
// palette entry other than the transparent 0; alpha below 128 and a colour exactly equal to
// entry 0 give index 0. The picture must fit a VCX header (kMaxVcxWidth x kMaxVcxHeight).
bool pngToPicture(const PngImage& png, const Palette& palette, Picture& picture, Error& error);

}  // namespace zx::vcx
