/*
 * Works out window sizes in quarters of the 320-wide picture and then places the result on the
 * display. fitWindow() shrinks the size until window and frame fit, while placeRemembered() cuts a
 * given size down to the room. Both pass the window's own area to keepOnScreen() and then take the
 * frame's left and top off again, because the result names the frame's corner.
 */
#include "host/window/window_fit.h"

#include <algorithm>

namespace zx::host {

void windowSizeFor(int scale, ViewShape shape, int& w, int& h) {
  windowSizeForQuarters(4 * std::max(1, scale), shape, w, h);
}

void windowSizeForQuarters(int quarters, ViewShape shape, int& w, int& h) {
  const int q = std::max(4, quarters);
  // Multiplying first keeps the quarters: 11 gives 3520 / 4 = 880, where 11 / 4 first would give
  // 2.
  w = 320 * q / 4;
  h = (shape.aspect43 ? 240 : 200) * q / 4;
  if (!shape.integerScaling) return;
  const ViewRect picture = placeScreen(320, 200, w, h, shape);
  w = picture.w;
  h = picture.h;
}

void minimumWindowSize(ViewShape shape, int& w, int& h) {
  windowSizeFor(1, shape, w, h);
}

WindowPlacement fitWindow(int requested, ViewShape shape, ScreenArea usable, WindowFrame frame,
                          bool chosen) {
  const int roomW = usable.w - frame.left - frame.right;
  const int roomH = usable.h - frame.top - frame.bottom;
  const int step = chosen ? 4 : 1;
  int quarters = 4 * std::max(1, requested);
  int w = 0, h = 0;
  for (;; quarters -= step) {
    windowSizeForQuarters(quarters, shape, w, h);
    // Four quarters is scale 1, the floor of windowSizeForQuarters(), so going on would not make
    // the window smaller.
    if ((w <= roomW && h <= roomH) || quarters <= 4) break;
  }
  // Rounds down: a default lowered to 11 quarters reports scale 2.
  const int scale = std::max(1, quarters / 4);
  const ViewRect centred{usable.x + frame.left + (roomW - w) / 2,
                         usable.y + frame.top + (roomH - h) / 2, w, h};
  ViewRect rect = keepOnScreen(centred, usable, frame);
  rect.x -= frame.left;
  rect.y -= frame.top;
  return {scale, rect, chosen && scale < requested};
}

WindowPlacement placeRemembered(int scale, ViewRect wanted, ScreenArea usable, WindowFrame frame) {
  // The outer max keeps the size at 1 or more even when the frame takes up all the room.
  wanted.w = std::max(1, std::min(wanted.w, usable.w - frame.left - frame.right));
  wanted.h = std::max(1, std::min(wanted.h, usable.h - frame.top - frame.bottom));
  // The window itself sits inside its frame.
  ViewRect rect = keepOnScreen({wanted.x + frame.left, wanted.y + frame.top, wanted.w, wanted.h},
                               usable, frame);
  rect.x -= frame.left;
  rect.y -= frame.top;
  return {scale, rect};
}

ViewRect keepOnScreen(ViewRect wanted, ScreenArea usable, WindowFrame frame) {
  const int minX = usable.x + frame.left;
  const int minY = usable.y + frame.top;
  const int maxX = usable.x + usable.w - frame.right - wanted.w;
  const int maxY = usable.y + usable.h - frame.bottom - wanted.h;
  // The minimum is applied last so that it wins when the window is too large: 1000 wide on an area
  // 800 wide at 0 without a frame, maxX is -200 and x becomes 0.
  wanted.x = std::max(minX, std::min(wanted.x, maxX));
  wanted.y = std::max(minY, std::min(wanted.y, maxY));
  return wanted;
}

}  // namespace zx::host
