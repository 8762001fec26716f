// The size and place of the window the program opens: never larger than the usable area of the
// display it opens on, and fully on it. Pure arithmetic, no window system.
#pragma once

#include "host/window/view_geometry.h"

namespace zx::host {

// The display's usable area, in display coordinates.
using ScreenArea = ViewRect;

// What the window manager adds around the window (title bar, borders), in pixels.
struct WindowFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct WindowPlacement {
  int scale = 1;  // the scale the window was sized for
  ViewRect rect;  // the window's own area (inside its frame), in display coordinates
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The window's size for a scale (a multiple of the 320 x 240 picture, or 320 x 200 with square
// pixels). With integer scaling the window is the integer-scaled picture that fits the plain
// window of that scale, so no bars are left: scale 3 gives 960 x 600, scale 5 1600 x 1200.
void windowSizeFor(int scale, ViewShape shape, int& w, int& h);

// The largest scale from `requested` down to 1 whose window, with its frame, fits the area,
// centred there. At scale 1 a window that still does not fit sits at the area's top left.
WindowPlacement fitWindow(int requested, ViewShape shape, ScreenArea usable, WindowFrame frame);

// The window as it was last time, `wanted` giving its frame's top left (where the window manager
// puts the frame) and the window's own size: made no larger than the area's room and moved so
// that it and its frame lie on the area. The result keeps that form; `scale` is kept as given.
WindowPlacement placeRemembered(int scale, ViewRect wanted, ScreenArea usable, WindowFrame frame);

// A window of size w x h wanted at (x, y), moved the least so that it and its frame lie inside
// the area (at its top left where it is larger than the area).
ViewRect keepOnScreen(ViewRect wanted, ScreenArea usable, WindowFrame frame);

}  // namespace zx::host
