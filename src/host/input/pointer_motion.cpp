#include "host/input/pointer_motion.h"

#include <cmath>

namespace zx::host {

void PointerMotion::setScale(double pixelsPerScreenX, double pixelsPerScreenY, double sensitivity) {
  if (pixelsPerScreenX > 0) unitsPerPixelX_ = 4.0 * sensitivity / pixelsPerScreenX;
  if (pixelsPerScreenY > 0) unitsPerPixelY_ = 2.0 * sensitivity / pixelsPerScreenY;
}

void PointerMotion::convert(double windowDx, double windowDy, int32_t& dx, int32_t& dy) {
  carryX_ += windowDx * unitsPerPixelX_;
  carryY_ += windowDy * unitsPerPixelY_;
  // Whole units towards zero; the rest stays for the next motion. The small tolerance keeps a
  // sum that should be whole (three thirds) from losing a unit to rounding.
  constexpr double kTolerance = 1e-9;
  const double wholeX = std::trunc(carryX_ + (carryX_ < 0 ? -kTolerance : kTolerance));
  const double wholeY = std::trunc(carryY_ + (carryY_ < 0 ? -kTolerance : kTolerance));
  carryX_ -= wholeX;
  carryY_ -= wholeY;
  dx = static_cast<int32_t>(wholeX);
  dy = static_cast<int32_t>(wholeY);
}

}  // namespace zx::host
