// The headless host: no window and no audio device. Its clock is virtual, so timed waits take no
// real time and the time of day comes from that clock; with the same script every run gives the
// same output.
#pragma once

#include <cstdint>

#include "host/host_outputs.h"
#include "host/script.h"
#include "platform/host.h"

namespace zx::host {

class HeadlessHost : public platform::Host {
 public:
  // `fps` paces the virtual clock: each presented frame starts at least 1/fps s after the one
  // before, as in the window (0: frames take no time).
  explicit HeadlessHost(Script script, uint32_t fps = 30) : script_(std::move(script)), fps_(fps) {}

  uint64_t nowTicks() override { return clock_; }
  void sleepUntil(uint64_t tick) override {
    if (tick > clock_) clock_ = tick;
  }
  uint32_t timeOfDay() override;
  void pump(platform::Machine& m, platform::PumpKind kind) override;
  void inputWaitBegins(platform::Machine& m) override {
    waitPassed_ = false;
    outputs.inputWaitBegins(m);
  }
  void programEnds(platform::Machine& m, int) override { outputs.programEnds(m); }

  // True once a recorded event could not be delivered at its own moment (the run no longer
  // polls its input as the recorded one did); said once on standard error.
  bool diverged() const { return diverged_; }

  // Where the host is in its script and on its clock, to take it back there with the flight (for
  // tests that run the same frames twice).
  struct Checkpoint {
    Script script;
    bool diverged = false;
    bool waitPassed = false;
    uint64_t clock = 0;
    uint64_t frameStart = 0;
  };
  Checkpoint checkpoint() const { return {script_, diverged_, waitPassed_, clock_, frameStart_}; }
  void resume(const Checkpoint& c) {
    script_ = c.script;
    diverged_ = c.diverged;
    waitPassed_ = c.waitPassed;
    clock_ = c.clock;
    frameStart_ = c.frameStart;
  }

  HostOutputs outputs;
  // The time of day at the start of the run, in hundredths of a second since midnight.
  uint32_t startTimeOfDay = 12u * 360000u;

 private:
  // Delivers the timeline's events that are due at this pump; true when there were any.
  bool deliverDue(platform::Machine& m, const PumpPosition& at);
  // Delivers the front event, with the rest of its group when it is a recorded one; true when it
  // was a rewind or a load, which the events after it wait for.
  bool deliverFront(platform::Machine& m);
  void noteDiverged(const PumpPosition& at);
  // A frame starts at least 1/fps s after the one before on the virtual clock (none with fps 0).
  void paceFrame();
  Script script_;
  bool diverged_ = false;
  // The current wait for typed input has polled once and found nothing: from its next poll on it
  // may be given scripted input.
  bool waitPassed_ = false;
  uint32_t fps_;
  uint64_t clock_ = 0;
  uint64_t frameStart_ = 0;
};

// Applies one scripted event to the machine (shared with the recorder's replays).
void applyScriptEvent(platform::Machine& m, const ScriptEvent& e);

}  // namespace zx::host
