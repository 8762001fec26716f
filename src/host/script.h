// Scripted input for headless runs: a timeline of events by presented frame, and a queue of
// answers for the moments the program waits for typed input.
//
//   frame N             the events below are due once N frames of the game loop were presented
//   key NAME            press, then release (NAME as in the PC key table: A, 7, Escape, KP5 ...)
//   press NAME          the key goes down (again: an auto-repeat); release NAME: up
//   pointer X Y         the mouse driver's position becomes (4X, 2Y): the steering reads X, Y
//   mouse X Y           the mouse driver's position becomes (X, Y), in the driver's own units
//   buttons none|left|right|both
//   close               the window's close button
//   on-wait EVENT       one answer for a wait for typed input, used in order
//   time T              the next time of day the program reads (hundredths since midnight)
//   rewind N            at the end of the frame the flight goes back N frames (as far as kept)
//   save, load          at the end of the frame the flight is saved, or the saved one loaded;
//                       after a rewind or a load the frame numbers count the flight as kept, so
//                       the next `frame` line may go back
//   # ...               a comment
//
// Recordings place every event at the exact moment of the run it arrived, counted in pumps (the
// moments the program hands control to the host):
//
//   at S                the events below arrive at step S of the current frame
//   wait S              the events below arrive at one later poll of the wait begun at step S
//   delay S             the events below arrive in the timed wait that follows step S
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/pc_keys.h"
#include "platform/pump_position.h"

namespace zx::host {

struct ScriptEvent {
  enum class Kind { Key, Press, Release, Pointer, Mouse, Buttons, Close, Rewind, Save, Load };
  Kind kind = Kind::Close;
  const platform::PcKey* key = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  uint16_t buttons = 0;
};

// The event as a script line ("press KP8", "mouse 320 100", "buttons left").
std::string scriptLine(const ScriptEvent& e);

using platform::PumpCounter;
using platform::PumpPhase;
using platform::PumpPosition;

struct TimedEvent {
  uint32_t frame = 0;
  ScriptEvent event;
  // From a recording: delivered at `position` exactly, with the other events of its `group`.
  bool positioned = false;
  PumpPosition position;
  uint32_t group = 0;
};

struct Script {
  std::deque<TimedEvent> timeline;  // in file order; frames never decrease
  std::deque<ScriptEvent> onWait;
  std::deque<uint32_t> timesOfDay;  // returned in order by the next reads of the time of day
};

// Parses a script; on a bad line returns false with "line N: what is wrong" in `error`.
bool parseScript(std::string_view text, Script& out, std::string& error);
bool loadScript(const std::string& path, Script& out, std::string& error);

}  // namespace zx::host
