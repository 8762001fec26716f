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
  int scale = 1;  // the whole scale the window was sized for (rounded down for a default size)
  // Where to ask for the window, in display coordinates: its frame's top left (where the window
  // manager puts the frame of a window asked for at a place) and the window's own size.
  ViewRect rect;
  bool lowered = false;  // the player's own scale did not fit: worth a note
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The window's size for a scale (a multiple of the 320 x 240 picture, or 320 x 200 with square
// pixels). With integer scaling the window is the integer-scaled picture that fits the plain
// window of that scale, so no bars are left: scale 3 gives 960 x 600, scale 5 1600 x 1200.
void windowSizeFor(int scale, ViewShape shape, int& w, int& h);

// The window size for a scale in quarters (12: scale 3, 11: 880 x 660), as windowSizeFor().
void windowSizeForQuarters(int quarters, ViewShape shape, int& w, int& h);

// The smallest window the player may make: one that fits the picture at scale 1 (320 x 200 with
// integer scaling, not the 320 x 240 that would letterbox it).
void minimumWindowSize(ViewShape shape, int& w, int& h);

// The window for `requested`, with its frame fitting the area, centred there. A scale the player
// chose (`chosen`) is lowered in whole steps to the largest that fits, and `lowered` says so; the
// default is lowered in quarter steps, so a screen that is just too small for it gets the largest
// window that fits (880 x 660 on a 1280 x 720 screen), and no note. At scale 1 a window that
// still does not fit sits at the area's top left. `rect` has the form of placeRemembered()'s.
WindowPlacement fitWindow(int requested, ViewShape shape, ScreenArea usable, WindowFrame frame,
                          bool chosen = true);

// The window as it was last time, `wanted` giving its frame's top left (where the window manager
// puts the frame) and the window's own size: made no larger than the area's room and moved so
// that it and its frame lie on the area. The result keeps that form; `scale` is kept as given.
WindowPlacement placeRemembered(int scale, ViewRect wanted, ScreenArea usable, WindowFrame frame);

// A window of size w x h wanted at (x, y), moved the least so that it and its frame lie inside
// the area (at its top left where it is larger than the area).
ViewRect keepOnScreen(ViewRect wanted, ScreenArea usable, WindowFrame frame);

}  // namespace zx::host
