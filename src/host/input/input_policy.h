// The hosts' input rules, apart from any window system: which key presses the window keeps for
// itself (Alt+Enter, Ctrl+F10, F9, F12) and which reach the
// game, when the pointer is captured, which mouse buttons the game sees (the middle button is both)
// and that the click which captures the pointer again is not the game's.
#pragma once

#include <bitset>
#include <cstdint>

#include "host/key_table.h"

namespace zx::host {

// The keys the hosts' own commands use (F2 and F4, the quick save and load, and F3, the progress
// view, in every host; the rest in the window); every other key is Other.
enum class CommandKey { Other, Enter, F2, F3, F4, F9, F10, F12 };
enum class HostAction {
  None,
  ToggleFullscreen,
  ReleasePointer,
  Screenshot,
  ToggleHitBoxes,
  QuickSave,
  QuickLoad,
  ToggleProgress
};
enum class MouseButton { Left, Middle, Right, Other };

struct KeyDecision {
  bool toGame = false;  // the key event goes on to the game's keyboard
  HostAction action = HostAction::None;
  friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

class InputPolicy {
 public:
  // A key (by its host key number) went down (again, when `repeat`) or up. A press the host
  // keeps is not the game's, nor is its release, whatever modifiers are held by then; a repeat of
  // it does nothing again.
  KeyDecision key(int hostKey, CommandKey which, bool down, bool alt, bool ctrl, bool repeat);
  // A mouse button went down or up. While flying with the pointer free, a press captures it
  // again and that button is not the game's until it is let go.
  void button(MouseButton which, bool down);
  // Every button is let go (their releases will not arrive).
  void releaseButtons() { held_ = ignored_ = 0; }
  // The game's buttons: left 1, right 2, the middle button both (3).
  uint16_t gameButtons() const;

  // The program flies (wants the pointer) or waits at a picture or the menu (does not). A new
  // flight captures the pointer unless the window is in the background.
  void setFlying(bool flying);
  void setFocused(bool focused);  // losing the focus releases the pointer until a click
  void releasePointer();          // Ctrl+F10: free until a click
  bool pointerCaptured() const { return flying_ && focused_ && !userReleased_; }
  bool focused() const { return focused_; }
  bool flying() const { return flying_; }

 private:
  std::bitset<kHostKeyCount> kept_;  // presses the host kept for itself
  bool flying_ = false;
  bool focused_ = true;
  bool userReleased_ = false;
  uint16_t held_ = 0;     // bit per MouseButton held
  uint16_t ignored_ = 0;  // buttons whose press captured the pointer
};

}  // namespace zx::host
