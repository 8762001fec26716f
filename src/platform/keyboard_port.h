// The keyboard as the hardware delivers it: every key event becomes the scan-code bytes that PC
// key sends. While a program handler hooks the keyboard interrupt the bytes go to it and the
// console key buffer receives nothing; otherwise the keyboard service turns presses into console
// key codes (characters with Shift and Caps Lock, or 0 then the scan code).
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

namespace zx::platform {

// A key event as the host delivered it (for the log of the host's answers).
struct KeyAnswer {
  const PcKey* key = nullptr;
  bool pressed = false;
};

class KeyboardPort {
 public:
  // What the port holds for the program (the console key buffer, the releases it owes the
  // handler, the keyboard service's shift state), and the keys it had seen held.
  struct State {
    std::deque<uint8_t> buffer;
    // Keys released while not hooked, in the order of their first release.
    std::vector<PcKey> missedReleases;
    bool leftShift = false;
    bool rightShift = false;
    bool capsLock = false;
    std::vector<const PcKey*> delivered;  // pressed and not released, as the program was told
  };
  void saveState(State& into) const;
  // Everything but the keys held on the device: those stay as they are now.
  void restoreState(const State& from);
  // The keys down on the device now, in the order they went down.
  const std::vector<const PcKey*>& held() const { return held_; }
  bool isHeld(std::string_view name) const;
  // For a host that takes its own device back (a test that runs the same frames twice).
  void setHeld(std::vector<const PcKey*> keys) { held_ = std::move(keys); }
  // Brings what the program was told in line with the device (after the program's state was
  // taken back): a release for every key it holds that is up now, a press for every key down
  // now that it does not hold, except `except`. They arrive as key events from the host do.
  void resyncHeld(std::string_view except);
  // Every key event from now on is also appended to `log` (nullptr: none).
  void setAnswerLog(std::vector<KeyAnswer>* log) { answerLog_ = log; }
  // A logged key event delivered again: as keyEvent, but no observer sees it, it is not logged
  // and it does not change the keys held on the device.
  void replayEvent(const PcKey& key, bool pressed);

  // The keyboard interrupt vector: empty means the keyboard service's own handler.
  using Vector = std::function<void(uint8_t)>;

  const Vector& vector() const { return vector_; }
  void setVector(Vector v) { vector_ = std::move(v); }
  bool hooked() const { return static_cast<bool>(vector_); }

  // A key went down (again, when it auto-repeats) or up.
  void keyEvent(const PcKey& key, bool pressed);
  // Sees every key event as it reaches the keyboard, before its bytes are delivered (a recorder
  // of the host's input; empty: none).
  using Observer = std::function<void(const PcKey&, bool)>;
  void setObserver(Observer o) { observer_ = std::move(o); }
  // The keyboard's answer to the reset command: acknowledge (250) and self-test passed (170).
  void reset();
  // Sends the hooked handler the release bytes of the keys that went up while the keyboard was
  // not hooked and are up now, once each, in the order they first went up, and forgets them. A
  // handler that is installed again so learns of every key the player let go meanwhile; a key
  // that is down now (held all along, or pressed again) stays held for it, as on the PC.
  void deliverMissedReleases();
  // Whether the key is down now, by the events that reached the keyboard.
  bool isDown(const PcKey& key) const;

  // The console key buffer.
  bool keyWaiting() const { return !program_.buffer.empty(); }
  uint8_t takeKey();
  void pushConsoleKey(uint8_t code) { program_.buffer.push_back(code); }
  // Puts the console codes of a key press into the buffer, as the keyboard service would.
  void pushConsoleKeyPress(const PcKey& key);
  void clearBuffer() { program_.buffer.clear(); }

 private:
  void deliver(uint8_t byte);
  void deliverEvent(const PcKey& key, bool pressed);
  Vector vector_;
  std::vector<KeyAnswer>* answerLog_ = nullptr;
  std::vector<const PcKey*> held_;  // down on the device
  Observer observer_;
  State program_;          // what the program was told, kept with a flight
  std::bitset<256> down_;  // by scan code, the cursor block's above 127
};

}  // namespace zx::platform
