/*
 * Turns fingers on numbered controls into mouse button bits and key events through a fixed table.
 * The first finger on a control stores the buttons and key it pressed, and the last lift undoes
 * exactly those, so a change between flight and a wait in the meantime cannot leave a key down.
 * Key events are appended to the caller's list, while the buttons are state, read through
 * mouseButtons().
 */
#include "host/input/touch_controls.h"

#include "platform/mouse_driver.h"

namespace zx::host {

namespace {

using platform::kLeftButton;
using platform::kRightButton;

// In the order of TouchControl. The picture's left button is pressed only at the waits.
constexpr std::array<TouchBinding, kTouchControls> kBindings = {{
    {TouchControl::Picture, kLeftButton, nullptr},
    {TouchControl::Climb, kLeftButton, nullptr},
    {TouchControl::Descend, kRightButton, nullptr},
    {TouchControl::Gun, kLeftButton | kRightButton, nullptr},
    {TouchControl::Rockets, 0, "Enter"},
    {TouchControl::Bomb, 0, "Space"},
    {TouchControl::Missile, 0, "KP1"},
    {TouchControl::Help, 0, "KP5"},
    {TouchControl::Menu, 0, "Escape"},
    {TouchControl::Sound, 0, "S"},
    {TouchControl::PlayOn, 0, "P"},
    {TouchControl::Keys, 0, "H"},
    {TouchControl::Quit, 0, "Q"},
}};

// The key a finger on the picture types at a text screen that waits for a key only.
constexpr const char* kPictureKey = "Space";

size_t index(TouchControl c) {
  return static_cast<size_t>(c);
}

}  // namespace

const TouchBinding& touchBinding(TouchControl c) {
  return kBindings[index(c)];
}

PictureTouch pictureTouchFor(bool flying, bool waiting, bool waitTakesClicks, bool graphics) {
  if (flying) return PictureTouch::Steers;
  if (waiting && !waitTakesClicks && !graphics) return PictureTouch::Types;
  return PictureTouch::Clicks;
}

void TouchControls::touch(TouchControl c, bool down, PictureTouch picture,
                          std::vector<TouchKeyEvent>& out) {
  const size_t n = index(c);
  // The enum can carry any uint8_t value, so a number past the last control must stop before it
  // indexes the arrays.
  if (n >= kTouchControls) return;
  if (down) {
    // Two fingers on Bomb give one Space press; its release waits until the count falls from 2 to
    // 0.
    if (fingers_[n]++ > 0) return;
    const TouchBinding& b = kBindings[n];
    const char* key = b.key;
    buttons_[n] = b.mouseButtons;
    if (c == TouchControl::Picture) {
      if (picture != PictureTouch::Clicks) buttons_[n] = 0;
      if (picture == PictureTouch::Types) key = kPictureKey;
    }
    keys_[n] = key ? platform::findPcKey(key) : nullptr;
    if (keys_[n]) out.push_back({keys_[n], true});
    return;
  }
  if (fingers_[n] == 0) return;  // a lift without its touch: nothing was held
  if (--fingers_[n] > 0) return;
  buttons_[n] = 0;
  if (keys_[n]) out.push_back({keys_[n], false});
  keys_[n] = nullptr;
}

void TouchControls::releaseAll(std::vector<TouchKeyEvent>& out) {
  for (size_t n = 0; n < kTouchControls; ++n) {
    if (fingers_[n] == 0) continue;
    // Makes the lift below the last one, so three fingers still give a single release.
    fingers_[n] = 1;
    touch(static_cast<TouchControl>(n), false, PictureTouch::Steers, out);
  }
}

uint16_t TouchControls::mouseButtons() const {
  uint16_t bits = 0;
  // Climb and Descend held together give both bits, as Gun does; lifting one leaves the other's
  // bit.
  for (uint16_t b : buttons_) bits = static_cast<uint16_t>(bits | b);
  return bits;
}

}  // namespace zx::host
