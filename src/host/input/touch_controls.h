// The controls of a touch screen, as the PC's mouse and keyboard: a finger on the picture, and
// the buttons a page draws beside it. In flight the buttons hold the mouse buttons (climb is the
// left button, descend the right, the gun both) or type the keys of the weapons and commands; at
// the menu they type its choices; at a picture waiting for a key or a click a finger on the
// picture is the click. Several fingers at once are several controls held. Pure logic, no window
// system: the page feeds it through the input layer (host/input/host_input.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc_keys.h"

namespace zx::host {

// The controls, numbered as the page numbers them (web/site/touch.js).
enum class TouchControl : uint8_t {
  Picture,  // a finger on the picture: steers in flight (a drag), clicks at the waits
  Climb,
  Descend,
  Gun,
  Rockets,
  Bomb,
  Missile,
  Help,
  Menu,
  // The menu's choices.
  Sound,
  PlayOn,
  Keys,
  Quit,
};
constexpr size_t kTouchControls = 13;
static_assert(static_cast<size_t>(TouchControl::Quit) + 1 == kTouchControls);

// What one control does. Key names are the PC keys' names (platform::findPcKey).
struct TouchBinding {
  TouchControl control = TouchControl::Picture;
  uint16_t mouseButtons = 0;  // mouse driver button bits held with it (1 left, 2 right)
  const char* key = nullptr;  // the PC key held with it
};
const TouchBinding& touchBinding(TouchControl c);

// A PC key going down or up, as a control makes it.
struct TouchKeyEvent {
  const platform::PcKey* key;
  bool pressed;
  friend bool operator==(const TouchKeyEvent&, const TouchKeyEvent&) = default;
};

// What a finger on the picture is as it goes down.
enum class PictureTouch : uint8_t {
  Steers,  // in flight: it steers (a drag) and holds no button
  Clicks,  // at a picture that waits for a key or a click: the left button
  Types,   // at a text screen that waits for a key only (a stop): a key, Space
};

// What a finger on the picture is now: `flying`, or at a wait (`waiting`) that takes clicks
// or not, on the graphics screen or the text screen. The menu (a keys-only wait on the graphics
// screen) has its own buttons; there a finger on the picture clicks, which the menu ignores.
PictureTouch pictureTouchFor(bool flying, bool waiting, bool waitTakesClicks, bool graphics);

class TouchControls {
 public:
  // A finger went down on a control or was lifted from it; `picture`: what a finger on the
  // picture is (kept for that finger until it is lifted). Appends the key events it makes to
  // `out`: a key goes down with the first finger on its control and up with the last one lifted.
  void touch(TouchControl c, bool down, PictureTouch picture, std::vector<TouchKeyEvent>& out);
  // Every finger is lifted (the page lost the touch screen's events, the program ended).
  void releaseAll(std::vector<TouchKeyEvent>& out);

  // The mouse driver button bits the fingers hold (a tap shorter than one pass of the program's
  // loop is still seen: the driver keeps a press for its next read).
  uint16_t mouseButtons() const;

 private:
  std::array<uint8_t, kTouchControls> fingers_{};  // fingers on each control
  // The buttons and the key each control's first finger pressed (the picture's depend on what
  // the program was doing then).
  std::array<uint16_t, kTouchControls> buttons_{};
  std::array<const platform::PcKey*, kTouchControls> keys_{};
};

}  // namespace zx::host
