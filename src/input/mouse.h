// The thin layer over the mouse driver, and the one combined wait for a key or a click.
#pragma once

#include <cstdint>

#include "platform/wrap16.h"

namespace zx::platform {
class Machine;
}

namespace zx {

// True when a mouse driver is installed and its reset reports a mouse.
bool DetectMouse(platform::Machine& m);
void HideMouseCursor(platform::Machine& m);
// The driver's raw position and the button state (0 none, 1 left, 2 right, 3 both).
void ReadMouse(platform::Machine& m, uint8_t& button, int16_t& x, int16_t& y);
// These send x * 8 - 1 and y * 8 - 1 (16-bit, wrapping) to the driver.
void SetMousePosition(platform::Machine& m, int16_t x, int16_t y);
void SetMouseXRange(platform::Machine& m, int16_t min, int16_t max);
void SetMouseYRange(platform::Machine& m, int16_t min, int16_t max);
// Waits for a key or a click: 133 left click, 132 right click, a character code, or 128 + the
// scan code of an extended key. The mouse is polled before the keyboard on every pass, when
// `mousePresent` says the program found one at start-up.
uint8_t WaitKeyOrClick(platform::Machine& m, uint8_t mousePresent);

// The driver coordinate a game coordinate is sent as.
constexpr int16_t mouseDriverUnits(int16_t v) {
  return wrapInt16(v * 8 - 1);
}

}  // namespace zx
