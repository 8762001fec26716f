// The mouse driver: a pointer position in the driver's own units that moves with the device, is
// clipped to the ranges last set and can be set by the program, plus the state of the buttons.
#pragma once

#include <cstdint>

namespace zx::platform {

// The bits of the driver's button word.
constexpr uint16_t kLeftButton = 1;
constexpr uint16_t kRightButton = 2;

class MouseDriver {
 public:
  // Whether a driver is installed (the mouse interrupt vector's offset word is not 0).
  bool installed() const { return installed_; }
  void setInstalled(bool yes) { installed_ = yes; }

  // Function 0: resets the driver; returns the status word (0xFFFF when a mouse is there).
  uint16_t reset();
  // Function 2.
  void hideCursor() { cursorVisible_ = false; }
  bool cursorVisible() const { return cursorVisible_; }
  // Function 3: the button word (bit 0 left, bit 1 right) and the position. A button pressed
  // since the last read counts as held in this one, even if it was let go meanwhile.
  void read(uint16_t& buttons, int16_t& x, int16_t& y) {
    buttons = static_cast<uint16_t>(buttons_ | latched_);
    latched_ = 0;
    x = x_;
    y = y_;
  }
  // Function 4: the position, clipped to the ranges.
  void setPosition(int16_t x, int16_t y);
  // Functions 7 and 8: the ranges (given in either order); the position is clipped into them.
  void setXRange(int16_t a, int16_t b);
  void setYRange(int16_t a, int16_t b);

  // --- the device, as the host reports it ---
  // Relative motion in driver units.
  void move(int32_t dx, int32_t dy);
  // The buttons held now. A button that goes down is kept for the next read (a latch): a press
  // and its release between two reads are a click the program sees.
  void setButtons(uint16_t buttons) {
    latched_ = static_cast<uint16_t>(latched_ | (buttons & ~buttons_));
    buttons_ = buttons;
  }
  // The position and buttons exactly as a log of the device has them (no clipping).
  void setDevice(int16_t x, int16_t y, uint16_t buttons, uint16_t latched) {
    x_ = x;
    y_ = y;
    buttons_ = buttons;
    latched_ = latched;
  }
  uint16_t buttons() const { return buttons_; }
  // The buttons pressed since the last read.
  uint16_t latched() const { return latched_; }
  int16_t x() const { return x_; }
  int16_t y() const { return y_; }
  int16_t minX() const { return minX_; }
  int16_t maxX() const { return maxX_; }
  int16_t minY() const { return minY_; }
  int16_t maxY() const { return maxY_; }

 private:
  void clip();
  bool installed_ = true;
  bool cursorVisible_ = false;
  uint16_t buttons_ = 0;
  uint16_t latched_ = 0;
  int16_t x_ = 320, y_ = 100;
  int16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
};

}  // namespace zx::platform
