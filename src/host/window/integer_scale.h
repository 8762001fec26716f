// The whole-number factors of an integer-scaled picture: pure arithmetic, no window system.
#pragma once

namespace zx::host {

struct IntegerFactors {
  int x = 0;  // window pixels per screen pixel across
  int y = 0;  // and down
  friend bool operator==(const IntegerFactors&, const IntegerFactors&) = default;
};

// The largest whole factors that show a srcW x srcH screen inside winW x winH, keeping the shape
// (`ratio`: vertical factor per horizontal one, 1.2 for the 4:3 picture of 320 x 200, 1 for
// square pixels) as closely as whole numbers allow: the largest pair that keeps it exactly
// (5 x 6, 10 x 12 for 4:3) when one fits and is at least as tall as the largest equal pair, else
// the largest equal pair (3 x 3 in the 960 x 720 window). {0, 0} when not even one screen pixel
// per window pixel fits.
IntegerFactors chooseIntegerFactors(int srcW, int srcH, int winW, int winH, double ratio);

}  // namespace zx::host
