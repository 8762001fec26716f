#include "host/window/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "host/window/integer_scale.h"

namespace zx::host {

namespace {
// The screen's height as the monitor shows it, in units of its pixel width.
double shownHeight(int srcW, int srcH, bool aspect43) {
  return aspect43 ? srcW * 3.0 / 4.0 : static_cast<double>(srcH);
}

ViewRect centred(int w, int h, int winW, int winH) {
  return {(winW - w) / 2, (winH - h) / 2, w, h};
}
}  // namespace

ViewRect placeScreen(int srcW, int srcH, int winW, int winH, ViewShape shape) {
  if (srcW <= 0 || srcH <= 0 || winW <= 0 || winH <= 0) return {};
  const double tall = shownHeight(srcW, srcH, shape.aspect43);
  if (shape.integerScaling) {
    // Vertical screen pixels per horizontal one for the chosen shape.
    const IntegerFactors k = chooseIntegerFactors(srcW, srcH, winW, winH, tall / srcH);
    if (k.x > 0) return centred(k.x * srcW, k.y * srcH, winW, winH);
  }
  const double s = std::min(winW / static_cast<double>(srcW), winH / tall);
  const int w = std::clamp(static_cast<int>(std::lround(srcW * s)), 1, winW);
  const int h = std::clamp(static_cast<int>(std::lround(tall * s)), 1, winH);
  return centred(w, h, winW, winH);
}

void windowSizeForScale(int scale, bool aspect43, int& w, int& h) {
  const int k = std::max(1, scale);
  w = 320 * k;
  h = (aspect43 ? 240 : 200) * k;
}

}  // namespace zx::host
