// The input of every host, as the PC's keyboard and mouse receive it: one place that owns the
// input rules (host/input/input_policy.h), the pointer's motion, the mouse driver's buttons, the
// game controllers and their steering. A host translates the events of its window system into
// the calls below and does nothing else with them; no window system's type crosses this line.
//
// The events, and what becomes of them:
//
//   key(m, hostKey, down, mods, repeat)   a physical key (host/key_table.h numbers them). The
//                                         window's own commands are kept (when the options say
//                                         so) and returned for the host to carry out; every other
//                                         key goes to the keyboard as the PC key in its place,
//                                         or, while the game's keyboard handler is installed (in
//                                         flight), as the PC key it is bound to. A release lets
//                                         go of the PC key its press gave.
//   pcKey(m, key, down)                   a PC key itself (an on-screen key): no binding, no
//                                         command of the host's.
//   motion(m, dx, dy, kind)               relative motion in the host's pixels, turned into driver
//                                         units by the same rule for every source (one screen
//                                         pixel is 4 units across and 2 down, times the
//                                         sensitivity, fractions carried): a pointer's motion
//                                         counts only while the host holds the pointer, a drag on
//                                         the picture (a finger) whenever the program flies.
//   mouseButton(m, which, down)           a button of the pointer: a press while the program flies
//                                         and the host does not hold the pointer is the click that
//                                         captures it again, not the game's.
//   heldButtons(m, bits)                  the driver's buttons that controls of the host's own
//                                         hold (on-screen buttons), platform::kLeftButton and
//                                         kRightButton: no capture click.
//   touch(m, control, down)               a finger on a control of a touch screen or lifted from
//                                         it (host/input/touch_controls.h says what each does);
//                                         its steering is motion(..., MotionKind::Drag).
//   padButton / padAxis / padGone         a game controller, by an id the host chooses (host/
//                                         input/gamepad.h says what its buttons do).
//   steer(m, nowTicks)                    once every pump: the controllers' sticks move the
//                                         pointer for the time since the last call.
//   setFlying, setFocused, pointerHeld    the program wants the pointer or not, the window or page
//                                         has the focus or not (losing it lets go of the
//                                         pointer's buttons: their releases never arrive), the
//                                         host holds the pointer now or not; wantsPointer() says
//                                         what the host should do.
//
// The mouse driver's buttons are the pointer's, every controller's, the held ones and the touch
// screen's together,
// written into the driver after every event that changes one of them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/input/gamepad.h"
#include "host/input/input_policy.h"
#include "host/input/pointer_motion.h"
#include "host/input/touch_controls.h"
#include "host/key_bindings.h"
#include "platform/pc_keys.h"

namespace zx::platform {
class Machine;
}

namespace zx::host {

// When a controller's stick steers.
enum class StickRule : uint8_t {
  // Only while the host holds the pointer, like the mouse: the window, where the pointer is
  // captured as soon as the program flies and the window has the focus.
  WhilePointerHeld,
  // Whenever the program flies: the page, whose pointer lock needs a click, which a player with
  // a controller may never make.
  WhileFlying,
};

struct InputOptions {
  // The window keeps Alt+Enter, Ctrl+F10, F9 and F12 for its own commands; the page keeps no key
  // (its script handles Alt+Enter, and F12 is the browser's).
  bool windowCommands = true;
  StickRule stick = StickRule::WhilePointerHeld;
  double mouseSensitivity = 1.0;
  std::vector<KeyBinding> bindings;  // the player's, over the defaults
};

struct KeyModifiers {
  bool alt = false;
  bool ctrl = false;
};

enum class MotionKind : uint8_t {
  Pointer,  // a mouse: counts only while the host holds the pointer
  Drag,     // a drag across the picture: counts whenever the program flies
};

class HostInput {
 public:
  explicit HostInput(InputOptions options);

  // --- keys ---
  // Returns the command the host is to carry out (HostAction::None: nothing for the host).
  HostAction key(platform::Machine& m, int hostKey, bool down, KeyModifiers mods, bool repeat);
  void pcKey(platform::Machine& m, const platform::PcKey& key, bool down);

  // --- the pointer ---
  // Host pixels per pixel of the 320 x 200 screen, as the picture is shown now.
  void setMotionScale(double pixelsPerScreenX, double pixelsPerScreenY);
  void motion(platform::Machine& m, double dx, double dy, MotionKind kind = MotionKind::Pointer);
  void mouseButton(platform::Machine& m, MouseButton which, bool down);
  void heldButtons(platform::Machine& m, uint16_t bits);

  // --- a touch screen ---
  void touch(platform::Machine& m, TouchControl control, bool down);
  // Every finger lifted (the touch screen's events were cut off).
  void touchGone(platform::Machine& m);

  // --- game controllers ---
  void padButton(platform::Machine& m, int pad, PadButton button, bool down);
  void padAxis(platform::Machine& m, int pad, PadAxis axis, int16_t raw);
  // The controller is gone: whatever it held is let go.
  void padGone(platform::Machine& m, int pad);
  void steer(platform::Machine& m, uint64_t nowTicks);
  // The next steer counts from `nowTicks` (the time before it, a pause, steers nothing).
  void restartSteering(uint64_t nowTicks) { lastSteer_ = nowTicks; }

  // --- the pointer's capture and the focus ---
  void setFlying(bool flying) { policy_.setFlying(flying); }
  void setFocused(platform::Machine& m, bool focused);
  // Whether the host should hold the pointer now (captured, hidden, relative motion).
  bool wantsPointer() const { return policy_.pointerCaptured(); }
  // The host holds the pointer now, or let it go (at once in the window; in the page when the
  // browser grants or ends the lock). Motion carried from before is dropped; a pointer let go
  // while flying is captured again by a click.
  void pointerHeld(bool held);
  bool holdsPointer() const { return pointerHeld_; }
  bool focused() const { return policy_.focused(); }
  bool flying() const { return policy_.flying(); }

 private:
  struct Pad {
    int id;
    Gamepad pad;
  };
  Gamepad& padOf(int id);
  void deliverPadKeys(platform::Machine& m);
  void deliverTouchKeys(platform::Machine& m);
  // The mouse driver's buttons: the pointer's, every controller's, the held ones, the fingers'.
  void updateButtons(platform::Machine& m);

  InputOptions options_;
  KeyBindingTable bindings_;
  // The PC key each host key's press gave, until its release.
  std::array<const platform::PcKey*, kHostKeyCount> pressed_{};
  InputPolicy policy_;
  PointerMotion motion_;
  bool pointerHeld_ = false;
  uint16_t pointerBits_ = 0;  // the game's buttons from the pointer
  uint16_t heldBits_ = 0;     // the game's buttons held by controls of the host's
  std::vector<Pad> pads_;     // in the order they first spoke
  std::vector<PadKeyEvent> padKeys_;
  TouchControls touch_;
  std::vector<TouchKeyEvent> touchKeys_;
  uint64_t lastSteer_ = 0;
};

}  // namespace zx::host
