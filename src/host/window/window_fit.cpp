#include "host/window/window_fit.h"

#include <algorithm>

namespace zx::host {

void windowSizeFor(int scale, ViewShape shape, int& w, int& h) {
  windowSizeForScale(scale, shape.aspect43, w, h);
  if (!shape.integerScaling) return;
  const ViewRect picture = placeScreen(320, 200, w, h, shape);
  w = picture.w;
  h = picture.h;
}

WindowPlacement fitWindow(int requested, ViewShape shape, ScreenArea usable, WindowFrame frame) {
  const int roomW = usable.w - frame.left - frame.right;
  const int roomH = usable.h - frame.top - frame.bottom;
  int scale = std::max(1, requested);
  int w = 0, h = 0;
  for (;; --scale) {
    windowSizeFor(scale, shape, w, h);
    if ((w <= roomW && h <= roomH) || scale == 1) break;
  }
  const ViewRect centred{usable.x + frame.left + (roomW - w) / 2,
                         usable.y + frame.top + (roomH - h) / 2, w, h};
  return {scale, keepOnScreen(centred, usable, frame)};
}

WindowPlacement placeRemembered(int scale, ViewRect wanted, ScreenArea usable, WindowFrame frame) {
  wanted.w = std::max(1, std::min(wanted.w, usable.w - frame.left - frame.right));
  wanted.h = std::max(1, std::min(wanted.h, usable.h - frame.top - frame.bottom));
  const int outerW = wanted.w + frame.left + frame.right;
  const int outerH = wanted.h + frame.top + frame.bottom;
  wanted.x = std::max(usable.x, std::min(wanted.x, usable.x + usable.w - outerW));
  wanted.y = std::max(usable.y, std::min(wanted.y, usable.y + usable.h - outerH));
  return {scale, wanted};
}

ViewRect keepOnScreen(ViewRect wanted, ScreenArea usable, WindowFrame frame) {
  const int minX = usable.x + frame.left;
  const int minY = usable.y + frame.top;
  const int maxX = usable.x + usable.w - frame.right - wanted.w;
  const int maxY = usable.y + usable.h - frame.bottom - wanted.h;
  wanted.x = std::max(minX, std::min(wanted.x, maxX));
  wanted.y = std::max(minY, std::min(wanted.y, maxY));
  return wanted;
}

}  // namespace zx::host
