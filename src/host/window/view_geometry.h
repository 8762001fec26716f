// Where the screen goes in the window and how pointer motion maps onto it. Pure arithmetic, no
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

// Pointer motion in window pixels turned into the mouse driver's units: one pixel of the
// 320 x 200 screen is 4 units horizontally and 2 vertically, times the sensitivity. The motion is
// linear (no acceleration); the fractions that don't make a whole unit are carried into the next
// motion, so slow movements add up exactly.
class PointerMotion {
 public:
  // `pixelsPerScreenX/Y`: window pixels (as the pointer reports them) per screen pixel.
  void setScale(double pixelsPerScreenX, double pixelsPerScreenY, double sensitivity);
  // Converts one motion; dx and dy come out in whole driver units.
  void convert(double windowDx, double windowDy, int32_t& dx, int32_t& dy);
  // Drops the carried fractions (when the pointer is captured afresh).
  void reset() { carryX_ = carryY_ = 0.0; }

 private:
  double unitsPerPixelX_ = 4.0 / 3.0;
  double unitsPerPixelY_ = 2.0 / 3.6;
  double carryX_ = 0.0;
  double carryY_ = 0.0;
};

}  // namespace zx::host
