// Plays the speaker's timeline as 48 kHz mono 16-bit samples.
//
// Model. The speaker is timer channel 2 of the PC, counting at 1,193,182 Hz in mode 3 (square
// wave), gated on and off by the program. When the gate opens the output goes high and toggles
// every half period: a count N stays high for (N + 1) / 2 ticks and low for N / 2 ticks, so odd
// counts give the timer's slightly longer high half. A count written while the speaker sounds
// takes over at the end of the current half period, as the timer reloads it; a fresh start (the
// gate opening) restarts the wave high at once. The high half plays as +1, the low half as -1 and
// the closed gate as 0 (the cone at rest), scaled by the volume (0..1 of full scale).
//
// Time. The renderer keeps its own sample clock: sample n sits at program tick
// startTick + n * 1193182 / 48000, computed in integers, so it never drifts against the timer;
// every change and every edge of the square wave lands on an exact tick, and its position between
// two samples is exact too. A change stamped at tick T is played at T + delay: the host sets the
// delay to at least one audio buffer so that the program's changes have arrived before their
// samples are made. The headless WAV host renders only as far as its own clock has run
// (framesReadyBy) and uses a delay of 0.
//
// Band limiting. Each edge is a band-limited step (a Blackman-windowed sinc, 16 samples either
// side, cut at 20 kHz) added at the edge's sub-sample position; the step is tabulated 64 times per
// sample and interpolated linearly between table points. So a 2 ms tone is 96 samples long, to
// within the step's smoothing, and the aliases of a 6,500 Hz whistle lie more than 100 dB below
// it. The edges ring as band-limited edges do: a square wave peaks about 18% above its height.
// The step is centred 16 samples after the edge: the total latency is the delay plus 16 samples
// (a third of a millisecond).
//
// Exact: the tick of every edge and change, the durations of tones, the buffer-size independence
// (any split of the same span into buffers gives bit-identical samples). Approximated: the step
// table's interpolation, float accumulation, and rounding to 16 bits (with saturation when the
// tone and the bell together pass full scale).
//
// Late changes. A change whose time has already been played (the delay was shorter than the
// host's jitter) is played at the first sample not yet made, and later changes are shifted by the
// same amount, so that a tone keeps its length; the shift returns to 0 at the next change made in
// silence.
//
// The bell: an 800 Hz square wave of 120 ms, a generator of its own mixed onto the program's
// tone, so that it never changes the tone the program left sounding.
//
// Threads: render() runs on the audio thread and takes the timeline's lock only to swap queues.
// setVolume() and setDelayTicks() may be called from any thread; everything else belongs to the
// thread that renders.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/pit.h"
#include "platform/speaker_timeline.h"

namespace zx::platform {

class SpeakerRenderer {
 public:
  static constexpr uint32_t kSampleRate = 48000;
  static constexpr float kDefaultVolume = 0.25f;
  static constexpr uint16_t kBellDivisor = kToneDividend / 800;
  static constexpr uint64_t kBellTicks = 143182;  // 120 ms
  static constexpr int kStepHalfWidth = 16;       // samples either side of an edge

  // Sample 0 is played at program tick `startTick`.
  explicit SpeakerRenderer(SpeakerTimeline& timeline, uint64_t startTick = 0);

  // Makes the next out.size() samples. Never blocks for longer than a swap of the timeline.
  void render(std::span<int16_t> out);

  // 0 (silent) to 1 (full scale); values outside are clamped.
  void setVolume(float volume);
  float volume() const { return volume_.load(std::memory_order_relaxed); }
  // Changes stamped at tick T are played at T + delay.
  void setDelayTicks(uint64_t ticks) { delayTicks_.store(ticks, std::memory_order_relaxed); }
  uint64_t delayTicks() const { return delayTicks_.load(std::memory_order_relaxed); }

  // The number of samples made so far, and the program tick of the next one.
  uint64_t samplesRendered() const { return next_; }
  uint64_t nextSampleTick() const;
  // Re-anchors the sample clock so that the next sample sits at `programTick`, for a host whose
  // audio device runs at a slightly different rate than the program's clock. A tone sounding
  // carries on without a jump in its phase.
  void alignClock(uint64_t programTick);

  // How many more samples can be made now, given that every change stamped before `programTick`
  // has been appended: no change stamped at programTick or later can reach them.
  uint64_t framesReadyBy(uint64_t programTick) const;

 private:
  enum class StepSource { Event, BellEnd, ToneEdge, BellEdge };

  // Where a change stamped `tick` goes on the sample axis (ticks from sample 0): at tick + delay,
  // but never before a sample already made nor before the last edge; `slip` is the shift of late
  // changes, updated to what this placement needs.
  int64_t placeEvent(uint64_t tick, int64_t delay, int64_t& slip) const;
  // The earliest tick on the sample axis that can still change a sample not yet made.
  int64_t earliestOpenTick() const;
  void emitUntil(uint64_t sample, std::span<int16_t> out, uint64_t first, float gain);
  void apply(const SpeakerEvent& event, int64_t at);
  void toggleTone(int64_t at);
  void toggleBell(int64_t at);
  // Adds a band-limited step of `delta` (in units of the square wave's height) at tick `at`.
  void addStep(int delta, int64_t at);

  SpeakerTimeline& timeline_;
  std::atomic<float> volume_{kDefaultVolume};
  std::atomic<uint64_t> delayTicks_{0};

  std::vector<float> stepResidual_;  // the band-limited step minus the ideal one
  std::vector<float> ring_;          // residuals of recent edges, by sample index
  std::deque<SpeakerEvent> incoming_;
  std::deque<SpeakerEvent> queue_;

  int64_t base_ = 0;  // program tick of the sample axis' tick 0
  int64_t slip_ = 0;  // extra shift of late changes
  int64_t lastStep_ = 0;
  uint64_t next_ = 0;  // index of the next sample
  int level_ = 0;      // tone + bell, after every edge so far

  int toneLevel_ = 0;  // +1 high, -1 low, 0 at rest
  uint32_t toneCount_ = 0;
  uint32_t pendingCount_ = 0;  // a count waiting for the next reload, or 0
  int64_t toneEdge_ = 0;       // the next toggle

  int bellLevel_ = 0;
  int64_t bellEdge_ = 0;
  int64_t bellEnd_ = 0;
};

}  // namespace zx::platform
