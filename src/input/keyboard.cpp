// STUB: replaced by the keyboard work.
#include "input/keyboard.h"

#include "platform/machine.h"

namespace zx::input {
void KeyboardService::startUp() {}
void KeyboardService::install() { handlerRemoved_ = 0; }
void KeyboardService::remove() { handlerRemoved_ = 1; }
bool KeyboardService::keyEventPending() const { return false; }
void KeyboardService::handleByte(uint8_t) {}
}  // namespace zx::input
