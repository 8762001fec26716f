// Where the program is when it hands control to its host, counted the same on every host and
// every clock: the frames presented so far and the step since the last one. The machine keeps
// the count (so it goes back with the machine when a flight is rewound); hosts and the recorder
// read it.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace zx::platform {

// Which pump of a step a recorded event arrives at.
enum class PumpPhase : uint8_t {
  Step,   // the step's own pump
  Wait,   // a later poll of the wait for typed input that began at the step
  Delay,  // a pump inside a timed wait after the step
};

// A moment of the run: the frames presented so far, and the step since the last one.
struct PumpPosition {
  uint32_t frame = 0;
  uint32_t step = 0;
  PumpPhase phase = PumpPhase::Step;
  bool operator==(const PumpPosition&) const = default;
};

// Numbers the pumps of a run in a way that is the same on every host and every clock. A step is
// a pump the program itself decides on: a presented frame (step 0 of that frame), a poll, a
// vertical retrace, or the first poll of a wait for typed input. How many times a wait polls,
// and how often a timed wait pumps, depend on the clock: those pumps belong to the step before.
class PumpCounter {
 public:
  PumpPosition next(PumpKind kind, uint32_t framesPresented);

 private:
  uint32_t frame_ = 0;
  uint32_t step_ = 0;
  PumpKind lastNonDelay_ = PumpKind::Frame;
};

}  // namespace zx::platform
