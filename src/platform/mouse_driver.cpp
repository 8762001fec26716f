/*
 * Holds the pointer within its ranges: moves, positions and new ranges all end clamped, and reset
 * restores the default ranges and centre if a driver is installed.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace zx::platform {

uint16_t MouseDriver::reset() {
  if (!installed_) return 0;
  minX_ = 0;
  maxX_ = 639;
  minY_ = 0;
  maxY_ = 199;
  x_ = 320;
  y_ = 100;
  cursorVisible_ = false;
  return 0xFFFF;
}

void MouseDriver::clip() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::setPosition(int16_t x, int16_t y) {
  x_ = x;
  y_ = y;
  clip();
}

void MouseDriver::setXRange(int16_t a, int16_t b) {
  // std::clamp needs low <= high, so (500, 100) is stored as 100..500.
  minX_ = std::min(a, b);
  maxX_ = std::max(a, b);
  clip();
}

void MouseDriver::setYRange(int16_t a, int16_t b) {
  minY_ = std::min(a, b);
  maxY_ = std::max(a, b);
  clip();
}

void MouseDriver::move(int32_t dx, int32_t dy) {
  // Clamped before narrowing: 600 + 40000 gives 639, not a wrapped value.
  x_ = static_cast<int16_t>(std::clamp<int32_t>(x_ + dx, minX_, maxX_));
  y_ = static_cast<int16_t>(std::clamp<int32_t>(y_ + dy, minY_, maxY_));
}

}  // namespace zx::platform
