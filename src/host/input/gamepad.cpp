#include "host/input/gamepad.h"

#include <algorithm>
#include <cmath>

#include "host/input/pointer_motion.h"
#include "platform/mouse_driver.h"
#include "platform/real_clock.h"

namespace zx::host {

namespace {

using platform::kLeftButton;
using platform::kRightButton;

// Flying: the stick steers, left shoulder climbs (left button), right shoulder descends (right
// button), the right trigger fires the gun (both buttons), A rockets, B a bomb, X a missile,
// Y the keyboard help, Start the menu, the D-pad the arrow keys (steps, as the keypad).
// Waiting for typed input: A and Start play on (P), Y the keyboard controls (H), Back the sound
// switch (S), Back held with Start quits (Q); the D-pad's Up and Down read as H and P in the
// menu, as the arrow keys do; every key ends a wait for any key.
constexpr std::array kBindings = {
    PadBinding{.button = PadButton::A, .flying = "Enter", .waiting = "P"},
    PadBinding{.button = PadButton::B, .flying = "Space", .waiting = "Space"},
    PadBinding{.button = PadButton::X, .flying = "KP1", .waiting = "KP1"},
    PadBinding{.button = PadButton::Y, .flying = "KP5", .waiting = "H"},
    PadBinding{.button = PadButton::Back, .waiting = "S", .typedOnRelease = true},
    PadBinding{.button = PadButton::Start,
               .flying = "Escape",
               .waiting = "P",
               .hasChord = true,
               .chordWith = PadButton::Back,
               .chordKey = "Q"},
    PadBinding{.button = PadButton::LeftShoulder, .mouseButtons = kLeftButton},
    PadBinding{.button = PadButton::RightShoulder, .mouseButtons = kRightButton},
    PadBinding{.button = PadButton::RightTrigger, .mouseButtons = kLeftButton | kRightButton},
    // Held in flight, the left trigger rewinds the flight, as Backspace does.
    PadBinding{.button = PadButton::LeftTrigger, .flying = "Backspace"},
    PadBinding{.button = PadButton::DpadUp, .flying = "Up", .waiting = "Up"},
    PadBinding{.button = PadButton::DpadDown, .flying = "Down", .waiting = "Down"},
    PadBinding{.button = PadButton::DpadLeft, .flying = "Left", .waiting = "Left"},
    PadBinding{.button = PadButton::DpadRight, .flying = "Right", .waiting = "Right"},
};

constexpr int16_t kTriggerOn = 16384;
constexpr int16_t kTriggerOff = 8192;

const platform::PcKey* keyNamed(std::string_view name) {
  return name.empty() ? nullptr : platform::findPcKey(name);
}

size_t index(PadButton b) {
  return static_cast<size_t>(b);
}

}  // namespace

std::span<const PadBinding> padBindings() {
  return kBindings;
}

StickDeflection stickDeflection(int16_t rawX, int16_t rawY, double deadZone) {
  constexpr double kFull = 32767.0;
  // -32,768 is a hair beyond full travel: clamp it to full.
  const double x = std::max(-1.0, rawX / kFull);
  const double y = std::max(-1.0, rawY / kFull);
  const double length = std::hypot(x, y);
  if (length <= deadZone || deadZone >= 1.0) return {};
  // Past full travel (a square stick's corners) counts as full.
  const double speed = (std::min(length, 1.0) - deadZone) / (1.0 - deadZone);
  return {x / length * speed, y / length * speed};
}

void StickMotion::advance(StickDeflection d, uint64_t ticks, int32_t& dx, int32_t& dy) {
  dx = dy = 0;
  if (d.x == 0.0 && d.y == 0.0) {
    reset();
    return;
  }
  const double seconds = static_cast<double>(ticks) / platform::kPitHz;
  carryX_ += d.x * kStickUnitsPerSecondX * seconds;
  carryY_ += d.y * kStickUnitsPerSecondY * seconds;
  // Steps that add up to a whole unit give it, whatever the rounding of their fractions.
  dx = takeWholeUnits(carryX_);
  dy = takeWholeUnits(carryY_);
}

bool triggerHeld(int16_t raw, bool wasHeld) {
  return wasHeld ? raw >= kTriggerOff : raw >= kTriggerOn;
}

Gamepad::Gamepad() {
  for (const PadBinding& b : kBindings) {
    Resolved& r = bindings_[index(b.button)];
    r.binding = &b;
    r.flying = keyNamed(b.flying);
    r.waiting = keyNamed(b.waiting);
    r.chord = keyNamed(b.chordKey);
  }
}

void Gamepad::button(PadButton b, bool down, bool waiting, std::vector<PadKeyEvent>& out) {
  const size_t i = index(b);
  if (i >= kPadButtons || held_.test(i) == down) return;
  held_.set(i, down);
  const Resolved& r = bindings_[i];
  if (!r.binding) return;

  if (!down) {
    if (pressedKey_[i]) {
      out.push_back({pressedKey_[i], false});
      pressedKey_[i] = nullptr;
    }
    if (untyped_.test(i)) {
      untyped_.reset(i);
      // Typed only if the program still waits: in flight the key would mean something else.
      if (waiting && r.waiting) {
        out.push_back({r.waiting, true});
        out.push_back({r.waiting, false});
      }
    }
    return;
  }

  const platform::PcKey* key = waiting ? r.waiting : r.flying;
  if (waiting && r.binding->hasChord && untyped_.test(index(r.binding->chordWith))) {
    untyped_.reset(index(r.binding->chordWith));
    key = r.chord;
  } else if (waiting && r.binding->typedOnRelease) {
    untyped_.set(i);
    return;
  }
  if (!key) return;
  pressedKey_[i] = key;
  out.push_back({key, true});
}

void Gamepad::axis(PadAxis a, int16_t raw, bool waiting, std::vector<PadKeyEvent>& out) {
  switch (a) {
    case PadAxis::LeftX:
      stickX_ = raw;
      break;
    case PadAxis::LeftY:
      stickY_ = raw;
      break;
    case PadAxis::RightTrigger:
    case PadAxis::LeftTrigger: {
      const PadButton b =
          a == PadAxis::RightTrigger ? PadButton::RightTrigger : PadButton::LeftTrigger;
      button(b, triggerHeld(raw, held_.test(index(b))), waiting, out);
      break;
    }
    default:
      break;
  }
}

void Gamepad::releaseAll(std::vector<PadKeyEvent>& out) {
  for (size_t i = 0; i < kPadButtons; ++i) {
    if (pressedKey_[i]) out.push_back({pressedKey_[i], false});
    pressedKey_[i] = nullptr;
  }
  held_.reset();
  untyped_.reset();
  stickX_ = stickY_ = 0;
  motion_.reset();
}

uint16_t Gamepad::mouseButtons() const {
  uint16_t bits = 0;
  for (size_t i = 0; i < kPadButtons; ++i)
    if (held_.test(i) && bindings_[i].binding)
      bits = static_cast<uint16_t>(bits | bindings_[i].binding->mouseButtons);
  return bits;
}

void Gamepad::steer(uint64_t ticks, int32_t& dx, int32_t& dy) {
  motion_.advance(stickDeflection(stickX_, stickY_), ticks, dx, dy);
}

}  // namespace zx::host
