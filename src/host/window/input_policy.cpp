/*
 * Splits key and mouse input between host actions and the game, keeping state from one event to
 * the next. A press that matches a host shortcut is remembered until its release, so that both are
 * treated alike. Mouse buttons live in two masks, those held and those hidden from the game, and
 * the game is given the difference.
 */
#include "host/window/input_policy.h"

namespace zx::host {

namespace {
uint16_t bitOf(MouseButton b) {
  return static_cast<uint16_t>(1u << static_cast<unsigned>(b));
}
}  // namespace

KeyDecision InputPolicy::key(int number, HostKey which, bool down, bool alt, bool ctrl,
                             bool repeat) {
  if (number < 0 || number >= kKeys) return {};
  const auto n = static_cast<size_t>(number);
  // A release goes by what its press did, not by the modifiers held now: after Alt+Enter, letting
  // Alt go first still gives Enter's release the default decision and not {true, None}.
  if (!down) {
    if (kept_.test(n)) {
      kept_.reset(n);
      return {};
    }
    return {true, HostAction::None};
  }
  HostAction action = HostAction::None;
  if (alt && which == HostKey::Enter) action = HostAction::ToggleFullscreen;
  if (ctrl && which == HostKey::F10) action = HostAction::ReleasePointer;
  // These four work with or without modifiers.
  if (which == HostKey::F12) action = HostAction::Screenshot;
  if (which == HostKey::F9) action = HostAction::ToggleHitBoxes;
  if (which == HostKey::F2) action = HostAction::QuickSave;
  if (which == HostKey::F4) action = HostAction::QuickLoad;
  if (action == HostAction::None) return {true, HostAction::None};
  kept_.set(n);
  // Holding F12 asks for one screenshot, not a stream of them. The bit is set before this return,
  // so the release is still recognised.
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
      focused_ = true;
      ignored_ = static_cast<uint16_t>(ignored_ | bit);
    }
    held_ = static_cast<uint16_t>(held_ | bit);
  } else {
    // A release clears both masks, so the next press of a button that was hidden reaches the game.
    held_ = static_cast<uint16_t>(held_ & ~bit);
    ignored_ = static_cast<uint16_t>(ignored_ & ~bit);
  }
}

uint16_t InputPolicy::gameButtons() const {
  const uint16_t down = static_cast<uint16_t>(held_ & ~ignored_);
  uint16_t bits = 0;
  if (down & bitOf(MouseButton::Left)) bits |= kLeftBit;
  if (down & bitOf(MouseButton::Right)) bits |= kRightBit;
  if (down & bitOf(MouseButton::Middle)) bits |= kLeftBit | kRightBit;  // the middle is both
  return bits;
}

void InputPolicy::setFlying(bool flying) {
  flying_ = flying;
  if (flying) userReleased_ = !focused_;
}

void InputPolicy::setFocused(bool focused) {
  focused_ = focused;
  // Getting the focus back does not undo this: that takes a click while flying or a new
  // setFlying(true).
  if (!focused) userReleased_ = true;
}

void InputPolicy::releasePointer() {
  userReleased_ = true;
}

}  // namespace zx::host
