// The game's own keyboard interrupt handler and its key-state table: during flight the keyboard
// is a set of held keys, not a stream of characters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/keyboard_port.h"

namespace zx::platform {
class Machine;
}

namespace zx {

// Held-key flags (0 up, 1 held) and the last key character, shared with the game loop.
struct KeyStateTable {
  uint8_t lastKey = 0;  // 1: no character; starts 0 with all program data
  // directionKeys[d][k]: d = 1..9 (keypad digit), k = 1 letter key, 2 keypad key. Index 0 unused.
  std::array<std::array<uint8_t, 3>, 10> directionKeys{};
  // keyGrid[r][p]: r = 1..5 key rows, p = 0..9. Row 0 unused.
  std::array<std::array<uint8_t, 10>, 6> keyGrid{};
  uint8_t plusKey = 0;
  uint8_t minusKey = 0;
  uint8_t leftShift = 0;
  uint8_t rightShift = 0;
  uint8_t spaceKey = 0;
  uint8_t backspaceKey = 0;
  uint8_t escapeKey = 0;
  uint8_t enterKey = 0;

  bool operator==(const KeyStateTable&) const = default;
};

class KeyboardService {
 public:
  explicit KeyboardService(platform::Machine& machine) : machine_(machine) {}
  KeyboardService(const KeyboardService&) = delete;
  KeyboardService& operator=(const KeyboardService&) = delete;
  // Restores the vector if the handler is still installed.
  ~KeyboardService();

  // Start-up at program start: clears the table, joins the exit chain, installs the handler and
  // resets the keyboard (whose answer, 250 and 170, reaches the handler).
  void startUp();
  // Points the keyboard vector at the handler, saving the vector found, unless the handler is
  // already installed (so a repeated install never saves the handler itself); the handler then
  // receives the release codes of the keys let go while it was removed. The pointer is captured
  // while the handler is installed.
  void install();
  // Restores the saved vector if the handler is installed; harmless when it is not. The table
  // keeps its values. The pointer is released.
  void remove();
  // True when a key character is pending or Space, Enter, Esc or Backspace is held.
  bool keyEventPending() const;
  // The handler's work for one byte from the keyboard.
  void handleByte(uint8_t code);

  KeyStateTable& keys() { return keys_; }
  const KeyStateTable& keys() const { return keys_; }
  bool handlerRemoved() const { return handlerRemoved_ != 0; }
  // The handler put back in the state a saved flight had (installed or not), quietly: nothing is
  // delivered and the pointer is left as the machine's state has it.
  void restoreInstalled(bool installed);

 private:
  platform::Machine& machine_;
  KeyStateTable keys_;
  uint8_t handlerRemoved_ = 1;
  platform::KeyboardPort::Vector previousKeyboardVector_;
  // The exit procedure holds a weak copy: it does nothing once this service is gone.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace zx
