// The speaker's stamped changes, handed from the program to the sound renderer.
//
// The program's thread appends every change of timer channel 2 and of its gate, stamped with its
// time on the program's clock in timer ticks; the renderer (on the audio thread) takes them all
// at once and plays them one audio buffer later. A mutex guards the queue; each side holds it only
// for a push or a swap, so the audio thread never waits for long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace zx::platform {

enum class SpeakerEventKind : uint8_t {
  // The gate opened and the channel was programmed afresh (mode 3, count `divisor`): the output
  // goes high at once and the new count runs from this tick.
  Start,
  // A new count was written while the speaker sounded: it takes over at the end of the current
  // half period, as the timer reloads it.
  Reload,
  // The gate closed: the speaker returns to rest.
  Stop,
  // The console bell: a short beep of its own, on top of whatever the program plays.
  Bell,
};

struct SpeakerEvent {
  uint64_t tick = 0;  // on the program's clock, 1,193,182 per second
  SpeakerEventKind kind = SpeakerEventKind::Stop;
  uint16_t divisor = 0;  // the timer count for Start and Reload (0 counts as 65,536)

  friend bool operator==(const SpeakerEvent&, const SpeakerEvent&) = default;
};

class SpeakerTimeline {
 public:
  // Changes not taken by a renderer pile up to this many; beyond it the oldest are dropped
  // (about a quarter of an hour of busy play with no renderer attached).
  static constexpr size_t kMaxPending = size_t{1} << 16;

  // Appends a change. Ticks never go backwards: an earlier stamp than the last one is raised to
  // the last one, so the order of the changes is kept.
  void append(SpeakerEvent event);

  // Moves every pending change, oldest first, into `into` (emptied first); the queue is left
  // empty. Swaps storage so that no memory is allocated while the lock is held.
  void takeAll(std::deque<SpeakerEvent>& into);

  size_t pending() const;
  // The program's clock was taken back to `tick` (a test's host that runs the same frames twice):
  // changes from then on are stamped from there.
  void clockTakenBack(uint64_t tick);
  // The program tick until which the changes appended so far sound by themselves: the last
  // change, or the end of the last bell (`bellTicks` long) when that is later. 0 with none.
  uint64_t soundsUntil(uint64_t bellTicks) const;
  // How many changes were dropped because no renderer took them in time.
  uint64_t dropped() const;

 private:
  mutable std::mutex mutex_;
  std::deque<SpeakerEvent> events_;
  uint64_t lastTick_ = 0;
  bool rang_ = false;  // a bell was appended, the last at lastBellTick_
  uint64_t lastBellTick_ = 0;
  uint64_t dropped_ = 0;
};

}  // namespace zx::platform
