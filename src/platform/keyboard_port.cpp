#include "platform/keyboard_port.h"

#include <algorithm>

namespace zx::platform {

namespace {
constexpr size_t kBufferLimit = 64;  // the keyboard service drops keys when its buffer is full

size_t downIndex(const PcKey& key) {
  return static_cast<size_t>(key.scan & 127u) + (key.extended ? 128u : 0u);
}
}  // namespace

bool KeyboardPort::isDown(const PcKey& key) const {
  return down_.test(downIndex(key));
}

void KeyboardPort::deliver(uint8_t byte) {
  if (vector_) {
    vector_(byte);
    return;
  }
  // The keyboard service's own handler: it tracks the shift state and buffers key presses.
  switch (byte) {
    case 42:
      leftShift_ = true;
      return;
    case 42 + 128:
      leftShift_ = false;
      return;
    case 54:
      rightShift_ = true;
      return;
    case 54 + 128:
      rightShift_ = false;
      return;
    case 58:
      capsLock_ = !capsLock_;
      return;
    default:
      return;
  }
}

void KeyboardPort::keyEvent(const PcKey& key, bool pressed) {
  if (observer_) observer_(key, pressed);
  down_.set(downIndex(key), pressed);
  // A release the handler does not see is kept for it. A press meanwhile goes to the console, not
  // to the handler's table, so it does not cancel the release.
  if (!vector_ && !pressed &&
      std::none_of(missedReleases_.begin(), missedReleases_.end(), [&key](const PcKey& k) {
        return k.scan == key.scan && k.extended == key.extended;
      }))
    missedReleases_.push_back(key);
  if (key.extended) deliver(kExtendedPrefix);
  uint8_t code = pressed ? key.scan : static_cast<uint8_t>(key.scan + 128);
  bool service = !vector_;
  deliver(code);
  if (service && pressed) pushConsoleKeyPress(key);
}

void KeyboardPort::pushConsoleKeyPress(const PcKey& key) {
  if (key.name == "LShift" || key.name == "RShift" || key.name == "LCtrl" || key.name == "RCtrl" ||
      key.name == "LAlt" || key.name == "RAlt" || key.name == "CapsLock" || key.name == "NumLock" ||
      key.name == "ScrollLock")
    return;
  if (buffer_.size() + 2 > kBufferLimit) return;
  if (key.normal == 0) {
    uint8_t scan = key.scan;
    if (scan == 87) scan = 133;  // F11 and F12 have codes of their own on enhanced keyboards
    if (scan == 88) scan = 134;
    buffer_.push_back(0);
    buffer_.push_back(scan);
    return;
  }
  bool shift = leftShift_ || rightShift_;
  if (key.letter && capsLock_) shift = !shift;
  buffer_.push_back(shift ? key.shifted : key.normal);
}

void KeyboardPort::deliverMissedReleases() {
  if (!vector_) return;
  std::vector<PcKey> keys;
  keys.swap(missedReleases_);
  for (const PcKey& key : keys) {
    if (isDown(key)) continue;
    if (key.extended) deliver(kExtendedPrefix);
    deliver(static_cast<uint8_t>(key.scan + 128));
  }
}

void KeyboardPort::reset() {
  deliver(250);
  deliver(170);
}

uint8_t KeyboardPort::takeKey() {
  if (buffer_.empty()) return 0;
  uint8_t k = buffer_.front();
  buffer_.pop_front();
  return k;
}

}  // namespace zx::platform
