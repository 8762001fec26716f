/*
 * Keeps two views of the keys and turns each event into bytes for the program. A host event
 * updates the device's view (held_, down_) and then goes through deliverEvent, which updates the
 * program's view in program_. A replayed event goes straight to deliverEvent. restoreState
 * replaces program_ alone, so the two views can differ until resyncHeld sends the missing events.
 */
#include "platform/keyboard_port.h"

#include <algorithm>

namespace zx::platform {

namespace {
constexpr size_t kBufferLimit = 64;  // the keyboard service drops keys when its buffer is full

// Holds each key once, in press order: an auto-repeated press or the release of an absent key
// changes nothing. The list stores the key's address, so the key must outlive its entry.
void noteHeld(std::vector<const PcKey*>& keys, const PcKey& key, bool pressed) {
  const auto found = std::find_if(keys.begin(), keys.end(), [&key](const PcKey* k) {
    return k->scan == key.scan && k->extended == key.extended;
  });
  if (pressed && found == keys.end()) keys.push_back(&key);
  if (!pressed && found != keys.end()) keys.erase(found);
}

size_t downIndex(const PcKey& key) {
  // Scan 72 gives 72 for the plain key and 200 for the extended one, so the two never share a bit.
  return static_cast<size_t>(key.scan & 127u) + (key.extended ? 128u : 0u);
}
}  // namespace

bool KeyboardPort::isDown(const PcKey& key) const {
  return down_.test(downIndex(key));
}

void KeyboardPort::deliver(uint8_t byte) {
  // A hooked handler takes every byte, so the shift and Caps Lock flags below stand still
  // meanwhile.
  if (vector_) {
    vector_(byte);
    return;
  }
  // The keyboard service's own handler: it tracks the shift state and buffers key presses.
  switch (byte) {
    case 42:
      program_.leftShift = true;
      return;
    case 42 + 128:
      program_.leftShift = false;
      return;
    case 54:
      program_.rightShift = true;
      return;
    case 54 + 128:
      program_.rightShift = false;
      return;
    case 58:
      program_.capsLock = !program_.capsLock;
      return;
    default:
      return;
  }
}

// Delivery comes last, so a handler that asks isDown or isHeld already sees the new state.
void KeyboardPort::keyEvent(const PcKey& key, bool pressed) {
  if (observer_) observer_(key, pressed);
  if (answerLog_) answerLog_->push_back({&key, pressed});
  noteHeld(held_, key, pressed);
  down_.set(downIndex(key), pressed);
  deliverEvent(key, pressed);
}

void KeyboardPort::resyncHeld(std::string_view except) {
  const auto in = [](const std::vector<const PcKey*>& keys, const PcKey* key) {
    return std::any_of(keys.begin(), keys.end(), [key](const PcKey* k) {
      return k->scan == key->scan && k->extended == key->extended;
    });
  };
  // Copies, because keyEvent changes both lists during the loops. With A and B delivered but B and
  // C held, A is released, then C pressed.
  const std::vector<const PcKey*> delivered = program_.delivered, held = held_;
  for (const PcKey* k : delivered)
    if (!in(held, k)) keyEvent(*k, false);
  for (const PcKey* k : held)
    if (!in(delivered, k) && k->name != except) keyEvent(*k, true);
}

void KeyboardPort::replayEvent(const PcKey& key, bool pressed) {
  deliverEvent(key, pressed);
}

bool KeyboardPort::isHeld(std::string_view name) const {
  return std::any_of(held_.begin(), held_.end(),
                     [name](const PcKey* k) { return k->name == name; });
}

void KeyboardPort::saveState(State& into) const {
  into = program_;
}

void KeyboardPort::restoreState(const State& from) {
  program_ = from;
}

void KeyboardPort::deliverEvent(const PcKey& key, bool pressed) {
  noteHeld(program_.delivered, key, pressed);
  // A release the handler does not see is kept for it. A press meanwhile goes to the console, not
  // to the handler's table, so it does not cancel the release.
  if (!vector_ && !pressed &&
      std::none_of(
          program_.missedReleases.begin(), program_.missedReleases.end(),
          [&key](const PcKey& k) { return k.scan == key.scan && k.extended == key.extended; }))
    program_.missedReleases.push_back(key);
  if (key.extended) deliver(kExtendedPrefix);
  uint8_t code = pressed ? key.scan : static_cast<uint8_t>(key.scan + 128);
  // Read before the byte goes out, so a handler that changes the vector does not alter this
  // choice.
  bool service = !vector_;
  deliver(code);
  if (service && pressed) pushConsoleKeyPress(key);
}

void KeyboardPort::pushConsoleKeyPress(const PcKey& key) {
  if (key.name == "LShift" || key.name == "RShift" || key.name == "LCtrl" || key.name == "RCtrl" ||
      key.name == "LAlt" || key.name == "RAlt" || key.name == "CapsLock" || key.name == "NumLock" ||
      key.name == "ScrollLock")
    return;
  // Room for two codes is required even when one follows: with 63 waiting, a plain character is
  // dropped too.
  if (program_.buffer.size() + 2 > kBufferLimit) return;
  if (key.normal == 0) {
    uint8_t scan = key.scan;
    if (scan == 87) scan = 133;  // F11 and F12 have codes of their own on enhanced keyboards
    if (scan == 88) scan = 134;
    program_.buffer.push_back(0);
    program_.buffer.push_back(scan);
    return;
  }
  bool shift = program_.leftShift || program_.rightShift;
  // Caps Lock inverts Shift for letters only, so both together give the normal character.
  if (key.letter && program_.capsLock) shift = !shift;
  program_.buffer.push_back(shift ? key.shifted : key.normal);
}

void KeyboardPort::deliverMissedReleases() {
  if (!vector_) return;
  std::vector<PcKey> keys;
  // Empties the list before any byte is sent; keys skipped below as still down are forgotten too.
  keys.swap(program_.missedReleases);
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
  // 0 also leads a two-code key, so only keyWaiting tells an empty buffer apart.
  if (program_.buffer.empty()) return 0;
  uint8_t k = program_.buffer.front();
  program_.buffer.pop_front();
  return k;
}

}  // namespace zx::platform
