#include "input/mouse.h"

#include "platform/machine.h"
#include "shell/game.h"

namespace zx {

bool DetectMouse(Game& game) {
  auto& driver = game.machine.mouse();
  // An empty mouse vector means no driver: it is never called then.
  if (!driver.installed()) return false;
  return driver.reset() != 0;
}

void HideMouseCursor(Game& game) {
  game.machine.mouse().hideCursor();
}

void ReadMouse(Game& game, uint8_t& button, int16_t& x, int16_t& y) {
  auto& driver = game.machine.mouse();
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

void SetMousePosition(Game& game, int16_t x, int16_t y) {
  if (game.machine.mouse().installed())
    game.machine.mouse().setPosition(mouseDriverUnits(x), mouseDriverUnits(y));
}

void SetMouseXRange(Game& game, int16_t min, int16_t max) {
  if (game.machine.mouse().installed())
    game.machine.mouse().setXRange(mouseDriverUnits(min), mouseDriverUnits(max));
}

void SetMouseYRange(Game& game, int16_t min, int16_t max) {
  if (game.machine.mouse().installed())
    game.machine.mouse().setYRange(mouseDriverUnits(min), mouseDriverUnits(max));
}

uint8_t WaitKeyOrClick(Game& game) {
  auto& m = game.machine;
  uint8_t result = 0;
  bool clicked = false;
  m.beginInputWait();
  for (;;) {
    // New input arrives at the top of each pass, so the mouse read and the key check that follow
    // see the same moment: a click and a key arriving together end the wait as a click, and the
    // key stays in the console key buffer.
    m.pump(platform::PumpKind::Wait);
    if (game.mousePresent) {
      uint8_t button = 0;
      int16_t x = 0, y = 0;
      ReadMouse(game, button, x, y);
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
