/*
 * Decides for each key and mouse press whether it belongs to the host or the game, and remembers
 * the answer so that the release follows its press. Kept keys sit in a bitset; buttons use two
 * masks, held and ignored, and the game sees held minus ignored. The capture state ties the two
 * together: Ctrl+F10 frees the pointer, and the next button press in flight takes it back.
 */
#include "host/input/input_policy.h"

#include "platform/mouse_driver.h"

namespace zx::host {

namespace {
uint16_t bitOf(MouseButton b) {
  return static_cast<uint16_t>(1u << static_cast<unsigned>(b));
}
}  // namespace

KeyDecision InputPolicy::key(int hostKey, CommandKey which, bool down, bool alt, bool ctrl,
                             bool repeat) {
  if (hostKey < 0 || hostKey >= kHostKeyCount) return {};
  const auto n = static_cast<size_t>(hostKey);
  if (!down) {
    if (kept_.test(n)) {
      kept_.reset(n);
      return {};
    }
    return {true, HostAction::None};
  }
  HostAction action = HostAction::None;
  if (alt && which == CommandKey::Enter) action = HostAction::ToggleFullscreen;
  if (ctrl && which == CommandKey::F10) action = HostAction::ReleasePointer;
  if (which == CommandKey::F12) action = HostAction::Screenshot;
  if (which == CommandKey::F9) action = HostAction::ToggleHitBoxes;
  if (action == HostAction::None) return {true, HostAction::None};
  kept_.set(n);
  if (repeat) return {};
  if (action == HostAction::ReleasePointer) releasePointer();
  return {false, action};
}

void InputPolicy::button(MouseButton which, bool down) {
  const uint16_t bit = bitOf(which);
  if (down) {
    if (flying_ && !pointerCaptured()) {
      // The click that captures the pointer again is not a press of the game's.
      userReleased_ = false;
      // pointerCaptured() needs the focus too, so without this a click that arrives before the
      // focus event would not capture.
      focused_ = true;
      ignored_ = static_cast<uint16_t>(ignored_ | bit);
    }
    held_ = static_cast<uint16_t>(held_ | bit);
  } else {
    held_ = static_cast<uint16_t>(held_ & ~bit);
    ignored_ = static_cast<uint16_t>(ignored_ & ~bit);
  }
}

uint16_t InputPolicy::gameButtons() const {
  // With Left still down from the capturing click and Right pressed since, held_ is 5 and ignored_
  // 1, leaving 4: only the right button.
  const uint16_t down = static_cast<uint16_t>(held_ & ~ignored_);
  uint16_t bits = 0;
  if (down & bitOf(MouseButton::Left)) bits |= platform::kLeftButton;
  if (down & bitOf(MouseButton::Right)) bits |= platform::kRightButton;
  if (down & bitOf(MouseButton::Middle))
    bits |= platform::kLeftButton | platform::kRightButton;  // the middle is both
  return bits;
}

void InputPolicy::setFlying(bool flying) {
  flying_ = flying;
  // Ending a flight leaves userReleased_ as it was; the next start sets it afresh.
  if (flying) userReleased_ = !focused_;
}

void InputPolicy::setFocused(bool focused) {
  focused_ = focused;
  if (!focused) userReleased_ = true;
}

void InputPolicy::releasePointer() {
  userReleased_ = true;
}

}  // namespace zx::host
