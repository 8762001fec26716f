/*
 * Sorts each pump into a new frame, a new step or a repeat within the current step.
 */
#include "platform/pump_position.h"

namespace zx::platform {

PumpPosition PumpCounter::next(PumpKind kind, uint32_t framesPresented) {
  PumpPhase phase = PumpPhase::Step;
  if (kind == PumpKind::Frame || framesPresented != frame_) {
    frame_ = framesPresented;
    step_ = 0;
  } else if (kind == PumpKind::Delay) {
    phase = PumpPhase::Delay;
  } else if (kind == PumpKind::Wait && lastNonDelay_ == PumpKind::Wait) {
    phase = PumpPhase::Wait;
  } else {
    ++step_;
  }
  // Delays are not remembered, so Wait, Delay, Wait adds one step.
  if (kind != PumpKind::Delay) lastNonDelay_ = kind;
  return {frame_, step_, phase};
}

}  // namespace zx::platform
