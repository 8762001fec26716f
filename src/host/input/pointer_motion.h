// Relative pointer motion in the host's pixels turned into the mouse driver's units: one pixel of
// the 320 x 200 screen is 4 units horizontally and 2 vertically, times the sensitivity. The motion
// is linear (no acceleration); the fractions that don't make a whole unit are carried into the
// next motion, so slow movements add up exactly.
#pragma once

#include <cstdint>

namespace zx::host {

// The whole units in `carry` (towards zero), taken out of it; the fraction stays for the next
// motion. A small tolerance keeps a sum that should be whole (three thirds) from losing a unit to
// rounding.
int32_t takeWholeUnits(double& carry);

class PointerMotion {
 public:
  // `pixelsPerScreenX/Y`: host pixels (as the pointer reports them) per screen pixel.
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
