// The one small interface between the portable machine and whatever shows it: a window with a
// real clock, or a headless run with a virtual clock and a script. The host pushes input into the
// machine; no type of the window system crosses this boundary.
#pragma once

#include <cstdint>

#include "platform/pit.h"

namespace zx::platform {

class Machine;

// Why the machine hands control to the host.
enum class PumpKind {
  Frame,    // the game loop has just presented a frame
  Poll,     // the program looks at its input without waiting
  Wait,     // the program waits for typed input (a key, or a key or click)
  Delay,    // the program is inside a timed wait
  Retrace,  // a vertical retrace has begun: the screen (or its colours) may have changed
  Rewind,   // the flight is being rewound: an earlier frame is on the screen again (no step of
            // the run: nothing the host delivers in it is kept but what it leaves held)
};

// Frame pacing, the same in every host: a frame starts one frame period (1/fps s) after the one
// before, or at once when the frame took longer than that (its waits, a picture waiting for a
// key). With fps 0 frames are not paced.
constexpr uint64_t nextFrameStart(uint64_t previousStart, uint64_t now, uint32_t fps,
                                  uint64_t ticksPerSecond) {
  if (fps == 0) return now;
  const uint64_t due = previousStart + ticksPerSecond / fps;
  return now < due ? due : now;
}

// While the program waits (for typed input, in a timed wait) a host shows pictures at most this
// often: 60 a second.
constexpr uint64_t kIdlePresentTicks = kPitHz / 60;

class Host {
 public:
  virtual ~Host() = default;

  // The program's clock in timer ticks (1,193,182 per second), monotonic, from the start.
  virtual uint64_t nowTicks() = 0;
  // Returns once the clock has reached `tick`; a headless host just moves its clock there.
  virtual void sleepUntil(uint64_t tick) = 0;
  // The time of day in hundredths of a second since midnight.
  virtual uint32_t timeOfDay() = 0;

  // Delivers input into the machine (keys, pointer, buttons, close) and shows the screen.
  virtual void pump(Machine& m, PumpKind kind) = 0;
  // The program begins a wait for typed input (called once per wait, before its first pump).
  virtual void inputWaitBegins(Machine& /*m*/) {}
  // The pointer is captured while flying and released whenever the program waits for typed input.
  virtual void setPointerCaptured(bool /*captured*/) {}
  // The program is about to end with `code` (after its exit chain ran).
  virtual void programEnds(Machine& /*m*/, int /*code*/) {}

  // --- the flight as it is kept (rewind and quick saves; a recorder keeps its timeline) ---
  // A frame of the game loop has ended with its last step: the flight may be taken back here.
  virtual void frameBoundary(Machine& /*m*/) {}
  // The flight went back to the end of frame `frame` (rewound): what came after it is undone.
  virtual void flightRewound(Machine& /*m*/, uint32_t /*frame*/) {}
  // The flight was saved in slot `slot`, or an earlier save of that slot was loaded.
  virtual void flightSaved(Machine& /*m*/, uint32_t /*slot*/) {}
  virtual void flightLoaded(Machine& /*m*/, uint32_t /*slot*/) {}
};

}  // namespace zx::platform
