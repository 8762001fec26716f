// The PC speaker: timer channel 2, counting at 1,193,182 Hz, gated on and off by the program.
//
// Every change is stamped with its time on the program's clock in timer ticks, so that a renderer
// can play the square wave exactly as the program switched it, however short the tones are.
#pragma once

#include <cstdint>

#include "platform/pit.h"

namespace zx::platform {

class SpeakerTimeline;  // the stamped changes, shared with the renderer (speaker_timeline.h)

class Speaker {
 public:
  explicit Speaker(SpeakerTimeline& timeline) : timeline_(timeline) {}

  // Starts a tone of `hz` (timer divisor 1,193,181 / hz) at `tick`; 0 to 18 Hz changes nothing.
  void sound(uint64_t tick, uint16_t hz);
  // Stops the tone at `tick`.
  void noSound(uint64_t tick);
  // The console bell: a short beep that does not change the program's tone state.
  void bell(uint64_t tick);
  // The frequency sounding now (from the divisor), 0 when the speaker is off.
  uint16_t currentHz() const;
  uint16_t divisor() const { return divisor_; }
  bool gateOn() const { return on_; }

  // Muted, the speaker keeps its state but sends nothing to be played (frames run again to
  // rewind a flight are not heard).
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  // Takes the state back to `divisor` and `on`, sending nothing.
  void restore(uint16_t divisor, bool on) {
    divisor_ = divisor;
    on_ = on;
  }
  // Falls silent at `tick` without changing the state (a rewind begins) ...
  void silence(uint64_t tick);
  // ... and sounds again as the state says (the flight plays on).
  void resume(uint64_t tick);

 private:
  SpeakerTimeline& timeline_;
  uint16_t divisor_ = 0;
  bool on_ = false;
  bool muted_ = false;
};

}  // namespace zx::platform
