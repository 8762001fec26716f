// A game controller as the PC's mouse and keyboard: the left stick moves the mouse driver's
// pointer at a speed set by its deflection, the shoulder buttons and the right trigger are the
// mouse buttons, the other buttons are the PC keys they stand for (which key depends on whether
// the program is flying or waiting for typed input, so the menu can be worked from the pad).
// Pure logic, no window system: the window host feeds it the controller's events and its tests
// drive it directly.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

namespace zx::host {

// The controller's buttons, numbered as SDL's game controller numbers its first fifteen; the
// triggers (axes on the controller) count as buttons once pulled past half way.
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  RightTrigger,
  LeftTrigger,
};
constexpr size_t kPadButtons = 17;
// The buttons that come from the controller as buttons (all but the trigger).
constexpr size_t kPadDigitalButtons = 15;

// The controller's axes, numbered as SDL's game controller numbers them.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// What one button does. Key names are the PC keys' names (platform::findPcKey); empty: no key.
struct PadBinding {
  PadButton button = PadButton::A;
  std::string_view flying{};   // the key while the program is not waiting for typed input
  std::string_view waiting{};  // the key while it waits for typed input (the menu, pictures)
  uint16_t mouseButtons = 0;   // mouse driver button bits held with it (1 left, 2 right), always
  // While waiting, the key is typed (pressed and released) when the button is let go, and only
  // if no chord was made with it meanwhile.
  bool typedOnRelease = false;
  // While waiting and `chordWith` is held (and still untyped), this button gives `chordKey`
  // instead of its own key, and the held button types nothing.
  bool hasChord = false;
  PadButton chordWith = PadButton::A;
  std::string_view chordKey{};
};

// The whole mapping, one row per button that does something.
std::span<const PadBinding> padBindings();

// The left stick's deflection as a fraction of full speed on each axis (-1 to 1, positive right
// and down, as the mouse moves). Inside the round dead zone (a fraction of full travel) it is 0;
// beyond it the speed rises linearly from 0 at the dead zone's edge to 1 at full travel.
struct StickDeflection {
  double x = 0.0;
  double y = 0.0;
};
constexpr double kStickDeadZone = 0.24;
StickDeflection stickDeflection(int16_t rawX, int16_t rawY, double deadZone = kStickDeadZone);

// Full deflection moves the pointer 6 screen pixels per frame of 1/30 s: 24 driver units across
// and 12 down.
constexpr double kStickUnitsPerSecondX = 24.0 * 30.0;
constexpr double kStickUnitsPerSecondY = 12.0 * 30.0;

// The stick's speed integrated over time into whole driver units; the fractions are carried into
// the next step, so slow steering adds up exactly. A centred stick drops the carried fractions.
class StickMotion {
 public:
  // Motion for `ticks` of the program's clock (1,193,182 per second) at deflection `d`.
  void advance(StickDeflection d, uint64_t ticks, int32_t& dx, int32_t& dy);
  void reset() { carryX_ = carryY_ = 0.0; }

 private:
  double carryX_ = 0.0;
  double carryY_ = 0.0;
};

// The trigger as a button: held from half way (16,384 of 32,767) until it is let back below a
// quarter, so a trigger resting near the threshold doesn't chatter.
bool triggerHeld(int16_t raw, bool wasHeld);

// A PC key going down or up, as the controller makes it.
struct PadKeyEvent {
  const platform::PcKey* key;
  bool pressed;
  friend bool operator==(const PadKeyEvent&, const PadKeyEvent&) = default;
};

// One controller's state: the buttons held, the key each press made (a release always lets go of
// the key its press made, even when the program started or stopped waiting in between), and the
// left stick.
class Gamepad {
 public:
  Gamepad();

  // A button goes down or up; `waiting`: the program waits for typed input. Appends the key
  // events it makes to `out`.
  void button(PadButton b, bool down, bool waiting, std::vector<PadKeyEvent>& out);
  // An axis moves (raw -32,768 to 32,767; triggers 0 to 32,767).
  void axis(PadAxis a, int16_t raw, bool waiting, std::vector<PadKeyEvent>& out);
  // Lets go of every button and centres the stick (the controller was unplugged).
  void releaseAll(std::vector<PadKeyEvent>& out);

  // The mouse driver button bits the held buttons stand for.
  uint16_t mouseButtons() const;
  // The pointer motion of the left stick over `ticks` of the clock, in driver units.
  void steer(uint64_t ticks, int32_t& dx, int32_t& dy);
  // Drops the carried fractions of steering (the pointer was released or captured afresh).
  void stopSteering() { motion_.reset(); }

 private:
  struct Resolved {
    const PadBinding* binding = nullptr;
    const platform::PcKey* flying = nullptr;
    const platform::PcKey* waiting = nullptr;
    const platform::PcKey* chord = nullptr;
  };
  std::array<Resolved, kPadButtons> bindings_{};
  std::array<const platform::PcKey*, kPadButtons> pressedKey_{};
  std::bitset<kPadButtons> held_;
  std::bitset<kPadButtons> untyped_;  // pressed while waiting, to be typed on release
  int16_t stickX_ = 0;
  int16_t stickY_ = 0;
  StickMotion motion_;
};

}  // namespace zx::host
