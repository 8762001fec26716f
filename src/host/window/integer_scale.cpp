#include "host/window/integer_scale.h"

#include <algorithm>
#include <cmath>

namespace zx::host {

IntegerFactors chooseIntegerFactors(int srcW, int srcH, int winW, int winH, double ratio) {
  if (srcW <= 0 || srcH <= 0 || winW <= 0 || winH <= 0 || !(ratio > 0)) return {};
  const int maxX = winW / srcW;
  const int maxY = winH / srcH;
  const int equal = std::min(maxX, maxY);
  if (equal < 1) return {};
  // The largest pair that keeps the shape exactly (5 x 6 for 4:3), if any fits.
  for (int kx = maxX; kx >= 1; --kx) {
    const double ky = kx * ratio;
    const long whole = std::lround(ky);
    if (std::abs(ky - static_cast<double>(whole)) > 1e-9 || whole > maxY || whole < 1) continue;
    // Taken unless the equal factor gives a taller picture.
    if (whole >= equal) return {kx, static_cast<int>(whole)};
    break;
  }
  return {equal, equal};
}

}  // namespace zx::host
