#include "input/mouse.h"

#include "platform/machine.h"

namespace zx {

bool DetectMouse(platform::Machine& m) {
  auto& driver = m.mouse();
  // An empty mouse vector means no driver: it is never called then.
  if (!driver.installed()) return false;
  return driver.reset() != 0;
}

void HideMouseCursor(platform::Machine& m) {
  m.mouse().hideCursor();
}

void ReadMouse(platform::Machine& m, uint8_t& button, int16_t& x, int16_t& y) {
  auto& driver = m.mouse();
  if (!driver.installed()) {
    button = 0;
    x = 0;
    y = 0;
    return;
  }
  uint16_t word = 0;
  driver.read(word, x, y);
  button = static_cast<uint8_t>(word & 3u);
}

void SetMousePosition(platform::Machine& m, int16_t x, int16_t y) {
  if (m.mouse().installed()) m.mouse().setPosition(mouseDriverUnits(x), mouseDriverUnits(y));
}

void SetMouseXRange(platform::Machine& m, int16_t min, int16_t max) {
  if (m.mouse().installed()) m.mouse().setXRange(mouseDriverUnits(min), mouseDriverUnits(max));
}

void SetMouseYRange(platform::Machine& m, int16_t min, int16_t max) {
  if (m.mouse().installed()) m.mouse().setYRange(mouseDriverUnits(min), mouseDriverUnits(max));
}

uint8_t WaitKeyOrClick(platform::Machine& m, uint8_t mousePresent) {
  uint8_t result = 0;
  bool clicked = false;
  m.beginInputWait(mousePresent != 0);
  for (;;) {
    // New input arrives at the top of each pass, so the mouse read and the key check that follow
    // see the same moment: a click and a key arriving together end the wait as a click, and the
    // key stays in the console key buffer.
    m.pump(platform::PumpKind::Wait);
    if (mousePresent) {
      uint8_t button = 0;
      int16_t x = 0, y = 0;
      ReadMouse(m, button, x, y);
      if (button == 1) {
        result = 133;
        clicked = true;
      } else if (button == 2) {
        result = 132;
        clicked = true;
      }
    }
    if (m.keyWaiting() || clicked) break;
  }
  if (!clicked) {
    result = m.readKey();
    while (result == 0) {
      const uint8_t k = m.readKey();
      result = k <= 127 ? static_cast<uint8_t>(k + 128) : uint8_t{0};
    }
  }
  m.endInputWait();
  if (clicked) m.delay(150);
  return result;
}

}  // namespace zx
