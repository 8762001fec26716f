// Scripted input for headless runs: a timeline of events by presented frame, and a queue of
// answers for the moments the program waits for typed input.
//
//   frame N             the events below are due once N frames of the game loop were presented
//   key NAME            press, then release (NAME as in the PC key table: A, 7, Escape, KP5 ...)
//   press NAME          release NAME
//   pointer X Y         the mouse driver's position becomes (4X, 2Y): the steering reads X, Y
//   buttons none|left|right|both
//   close               the window's close button
//   on-wait EVENT       one answer for a wait for typed input, used in order
//   # ...               a comment
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

namespace zx::host {

struct ScriptEvent {
  enum class Kind { Key, Press, Release, Pointer, Buttons, Close };
  Kind kind = Kind::Close;
  const platform::PcKey* key = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  uint16_t buttons = 0;
};

struct TimedEvent {
  uint32_t frame = 0;
  ScriptEvent event;
};

struct Script {
  std::deque<TimedEvent> timeline;  // in file order; frames never decrease
  std::deque<ScriptEvent> onWait;
};

// Parses a script; on a bad line returns false with "line N: what is wrong" in `error`.
bool parseScript(std::string_view text, Script& out, std::string& error);
bool loadScript(const std::string& path, Script& out, std::string& error);

}  // namespace zx::host
