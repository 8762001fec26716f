// The program's clock on the host: timer ticks (1,193,182 per second) since the clock was made,
// read from the monotonic steady clock, and the wall clock's time of day.
#pragma once

#include <cstdint>

#include "platform/pit.h"

namespace zx::platform {

// Whole ticks in `ns` nanoseconds, rounded down; exact for any uint64 count of nanoseconds.
constexpr uint64_t ticksFromNanoseconds(uint64_t ns) {
  constexpr uint64_t kNsPerSecond = 1000000000;
  return ns / kNsPerSecond * kPitHz + ns % kNsPerSecond * kPitHz / kNsPerSecond;
}

// Nanoseconds until tick `ticks` has begun (rounded up, so that ticksFromNanoseconds of the
// result is `ticks`).
constexpr uint64_t nanosecondsFromTicks(uint64_t ticks) {
  constexpr uint64_t kNsPerSecond = 1000000000;
  return ticks / kPitHz * kNsPerSecond + (ticks % kPitHz * kNsPerSecond + kPitHz - 1) / kPitHz;
}

// The time of day in hundredths of a second (0 to 8,639,999), from the whole seconds since
// midnight and the nanoseconds into the current second.
constexpr uint32_t hundredthsOfDay(uint64_t secondsSinceMidnight, uint32_t nanoseconds) {
  return static_cast<uint32_t>(secondsSinceMidnight % 86400 * 100 + nanoseconds / 10000000);
}

class RealClock {
 public:
  RealClock();

  // Ticks since the clock was made; never goes backwards.
  uint64_t now() const;
  // Returns once now() has reached `tick` (at once if it has): one sleep of the kernel until that
  // moment of its monotonic clock, so the thread wakes once, as late as the kernel's timer slack
  // (some tens of microseconds) after the tick.
  void sleepUntil(uint64_t tick) const;
  // The local wall clock's hundredths of a second since midnight, 0 to 8,639,999.
  uint32_t timeOfDay() const;
  // Leaves out a stretch of time (a pause): now() goes on from where it was before it. Only
  // while no other thread reads the clock.
  void leaveOut(uint64_t pausedNs) { originNs_ += pausedNs; }

 private:
  uint64_t originNs_;  // the monotonic clock when this clock was made
};

}  // namespace zx::platform
