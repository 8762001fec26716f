// Where the screen goes in the window. Pure arithmetic, no
// window system: the window host and its tests share it.
#pragma once

#include <cstdint>

namespace zx::host {

struct ViewRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

struct ViewShape {
  bool aspect43 = true;         // the VGA monitor's 4:3 picture: each pixel 1.2 times as tall
  bool integerScaling = false;  // whole multiples only (each axis on its own under 4:3)
};

// The rectangle, in window pixels, that shows a srcW x srcH screen in a winW x winH window:
// as large as fits, centred, the rest black bars. Under 4:3 the picture is 4 wide for 3 tall
// whatever the screen's own size (320 x 200 and the 640 x 400 text screen alike). With integer
// scaling both factors are whole numbers (chooseIntegerFactors); a window smaller than one screen
// pixel per pixel falls back to the fitted (fractional) size. An empty window gives an empty
// rectangle.
ViewRect placeScreen(int srcW, int srcH, int winW, int winH, ViewShape shape);

// The window size (in pixels) for a given multiple of the 4:3 picture of the 320 x 200 screen:
// scale 3 gives 960 x 720, or 960 x 600 with square pixels.
void windowSizeForScale(int scale, bool aspect43, int& w, int& h);

}  // namespace zx::host
