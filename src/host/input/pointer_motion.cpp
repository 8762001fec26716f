/*
 * Scales host pixels to driver units, each axis with its own factor and carry.
 */
#include "host/input/pointer_motion.h"

#include <cmath>

namespace zx::host {

void PointerMotion::setScale(double pixelsPerScreenX, double pixelsPerScreenY, double sensitivity) {
  // A size of zero or less keeps the previous factor, so nothing divides by zero.
  if (pixelsPerScreenX > 0) unitsPerPixelX_ = 4.0 * sensitivity / pixelsPerScreenX;
  if (pixelsPerScreenY > 0) unitsPerPixelY_ = 2.0 * sensitivity / pixelsPerScreenY;
}

int32_t takeWholeUnits(double& carry) {
  constexpr double kTolerance = 1e-9;
  // The tolerance points away from zero: 0.9999999999 yields 1, -0.9999999999 yields -1.
  const double whole = std::trunc(carry + std::copysign(kTolerance, carry));
  carry -= whole;
  return static_cast<int32_t>(whole);
}

void PointerMotion::convert(double windowDx, double windowDy, int32_t& dx, int32_t& dy) {
  carryX_ += windowDx * unitsPerPixelX_;
  carryY_ += windowDy * unitsPerPixelY_;
  dx = takeWholeUnits(carryX_);
  dy = takeWholeUnits(carryY_);
}

}  // namespace zx::host
