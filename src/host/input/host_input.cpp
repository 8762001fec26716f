#include "host/input/host_input.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/machine.h"
#include "platform/pit.h"

namespace zx::host {

namespace {

// The stick steers for at most this long per call, so a stall (a window being dragged, a tab in
// the background) doesn't fling the helicopter across the screen.
constexpr uint64_t kMaxSteerTicks = platform::kPitHz / 10;

// The window's command keys, by the PC key in their place.
CommandKey commandKeyOf(int hostKey) {
  const platform::PcKey* key = pcKeyOfHostKey(hostKey);
  if (!key) return CommandKey::Other;
  const std::string_view name = key->name;
  if (name == "Enter" || name == "KPEnter") return CommandKey::Enter;
  if (name == "F2") return CommandKey::F2;
  if (name == "F3") return CommandKey::F3;
  if (name == "F4") return CommandKey::F4;
  if (name == "F9") return CommandKey::F9;
  if (name == "F10") return CommandKey::F10;
  if (name == "F12") return CommandKey::F12;
  return CommandKey::Other;
}

}  // namespace

HostInput::HostInput(InputOptions options)
    : options_(std::move(options)), bindings_(options_.bindings) {}

HostAction HostInput::key(platform::Machine& m, int hostKey, bool down, KeyModifiers mods,
                          bool repeat) {
  if (hostKey < 0 || hostKey >= kHostKeyCount) return HostAction::None;
  // F2 and F4 are the quick save and load, F3 switches the progress view, in the window and the
  // page alike: never the game's.
  const CommandKey c = commandKeyOf(hostKey);
  if (c == CommandKey::F2 || c == CommandKey::F3 || c == CommandKey::F4) {
    if (!down || repeat) return HostAction::None;
    if (c == CommandKey::F3) return HostAction::ToggleProgress;
    if (c == CommandKey::F2) {
      m.requestSave();  // at the end of the frame
      return HostAction::QuickSave;
    }
    m.requestLoad();
    return HostAction::QuickLoad;
  }
  if (options_.windowCommands) {
    const KeyDecision d = policy_.key(hostKey, c, down, mods.alt, mods.ctrl, repeat);
    if (!d.toGame) return d.action;
  }
  const auto n = static_cast<size_t>(hostKey);
  if (!down) {
    // The release of what the press gave, in flight or not.
    const platform::PcKey* key = pressed_[n] ? pressed_[n] : pcKeyOfHostKey(hostKey);
    pressed_[n] = nullptr;
    if (key) m.keyboard().keyEvent(*key, false);
    return HostAction::None;
  }
  // A binding reaches the game's flight keys from a keyboard without them; at every wait (the
  // menu, the pictures, the text screen) a key is itself.
  const platform::PcKey* key = m.keyboard().hooked() ? bindings_.find(hostKey) : nullptr;
  if (!key) key = pcKeyOfHostKey(hostKey);
  // An auto-repeat across the start or end of a flight: the key held stands for another PC key
  // now, and the one it stood for is let go first.
  if (pressed_[n] && pressed_[n] != key) m.keyboard().keyEvent(*pressed_[n], false);
  pressed_[n] = key;
  if (key) m.keyboard().keyEvent(*key, true);
  return HostAction::None;
}

void HostInput::pcKey(platform::Machine& m, const platform::PcKey& key, bool down) {
  m.keyboard().keyEvent(key, down);
}

void HostInput::setMotionScale(double pixelsPerScreenX, double pixelsPerScreenY) {
  motion_.setScale(pixelsPerScreenX, pixelsPerScreenY, options_.mouseSensitivity);
}

void HostInput::motion(platform::Machine& m, double dx, double dy, MotionKind kind) {
  const bool counts = kind == MotionKind::Pointer ? pointerHeld_ : policy_.flying();
  if (!counts) return;
  int32_t ux = 0, uy = 0;
  motion_.convert(dx, dy, ux, uy);
  if (ux != 0 || uy != 0) m.mouse().move(ux, uy);
}

void HostInput::mouseButton(platform::Machine& m, MouseButton which, bool down) {
  // While flying without the pointer held, a press is the click that captures it again (the
  // page asks for the lock on it), not a press of the game's.
  if (down && !pointerHeld_) policy_.releasePointer();
  policy_.button(which, down);
  pointerBits_ = policy_.gameButtons();
  updateButtons(m);
}

void HostInput::setFocused(platform::Machine& m, bool focused) {
  policy_.setFocused(focused);
  if (focused) return;
  // The releases of the buttons held now go to whatever has the focus instead.
  policy_.releaseButtons();
  pointerBits_ = 0;
  updateButtons(m);
}

void HostInput::heldButtons(platform::Machine& m, uint16_t bits) {
  heldBits_ = bits;
  updateButtons(m);
}

void HostInput::touch(platform::Machine& m, TouchControl control, bool down) {
  touch_.touch(control, down,
               pictureTouchFor(policy_.flying(), m.waitingForInput(), m.inputWaitTakesClicks(),
                               m.graph().inGraphicsMode()),
               touchKeys_);
  deliverTouchKeys(m);
  updateButtons(m);
}

void HostInput::touchGone(platform::Machine& m) {
  touch_.releaseAll(touchKeys_);
  deliverTouchKeys(m);
  updateButtons(m);
}

Gamepad& HostInput::padOf(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return p.pad;
  pads_.push_back({id, Gamepad{}});
  return pads_.back().pad;
}

void HostInput::padButton(platform::Machine& m, int pad, PadButton button, bool down) {
  padOf(pad).button(button, down, m.waitingForInput(), padKeys_);
  deliverPadKeys(m);
  updateButtons(m);
}

void HostInput::padAxis(platform::Machine& m, int pad, PadAxis axis, int16_t raw) {
  padOf(pad).axis(axis, raw, m.waitingForInput(), padKeys_);
  deliverPadKeys(m);
  updateButtons(m);
}

void HostInput::padGone(platform::Machine& m, int pad) {
  const auto it =
      std::find_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; });
  if (it == pads_.end()) return;
  // Whatever it held is let go, so no key or button stays down.
  it->pad.releaseAll(padKeys_);
  pads_.erase(it);
  deliverPadKeys(m);
  updateButtons(m);
}

void HostInput::steer(platform::Machine& m, uint64_t nowTicks) {
  const uint64_t elapsed = std::min(nowTicks - lastSteer_, kMaxSteerTicks);
  lastSteer_ = nowTicks;
  const bool steers = pointerHeld_ || (options_.stick == StickRule::WhileFlying && flying());
  if (!steers) return;
  for (Pad& p : pads_) {
    int32_t dx = 0, dy = 0;
    p.pad.steer(elapsed, dx, dy);
    if (dx != 0 || dy != 0) m.mouse().move(dx, dy);
  }
}

void HostInput::pointerHeld(bool held) {
  pointerHeld_ = held;
  // Let go while flying (Ctrl+F10, the focus, the browser's own key for it): a click captures
  // it again.
  if (!held) policy_.releasePointer();
  // Motion from before the change belongs to the free pointer.
  motion_.reset();
  for (Pad& p : pads_) p.pad.stopSteering();
}

void HostInput::deliverPadKeys(platform::Machine& m) {
  for (const PadKeyEvent& k : padKeys_) m.keyboard().keyEvent(*k.key, k.pressed);
  padKeys_.clear();
}

void HostInput::deliverTouchKeys(platform::Machine& m) {
  for (const TouchKeyEvent& k : touchKeys_) m.keyboard().keyEvent(*k.key, k.pressed);
  touchKeys_.clear();
}

void HostInput::updateButtons(platform::Machine& m) {
  uint16_t bits = static_cast<uint16_t>(pointerBits_ | heldBits_ | touch_.mouseButtons());
  for (const Pad& p : pads_) bits = static_cast<uint16_t>(bits | p.pad.mouseButtons());
  m.mouse().setButtons(bits);
}

}  // namespace zx::host
