/*
 * Counts ticks from an origin on the monotonic clock, and reads the wall clock only for the time
 * of day, so setting the system's time does not disturb now(). sleepUntil converts a tick back to
 * a moment on that same clock, so waking and now() agree.
 */
#include "platform/real_clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

namespace zx::platform {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;

uint64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * kNsPerSecond + static_cast<uint64_t>(t.tv_nsec);
}

}  // namespace

RealClock::RealClock() : originNs_(monotonicNs()) {}

uint64_t RealClock::now() const {
  return ticksFromNanoseconds(monotonicNs() - originNs_);
}

void RealClock::sleepUntil(uint64_t tick) const {
  const uint64_t deadline = originNs_ + nanosecondsFromTicks(tick);
  if (monotonicNs() >= deadline) return;
  timespec at{};
  at.tv_sec = static_cast<time_t>(deadline / kNsPerSecond);
  at.tv_nsec = static_cast<long>(deadline % kNsPerSecond);
  // An absolute deadline: a signal that interrupts the sleep just sleeps on to the same moment.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

uint32_t RealClock::timeOfDay() const {
  const auto wall = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = wall - std::chrono::system_clock::from_time_t(seconds);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count();
  // A leap second may give tm_sec 60; held at 59, it keeps 23:59:60 from wrapping round to
  // midnight.
  const uint64_t secondsOfDay = static_cast<uint64_t>(local.tm_hour) * 3600 +
                                static_cast<uint64_t>(local.tm_min) * 60 +
                                static_cast<uint64_t>(std::min(local.tm_sec, 59));
  // to_time_t may round up, leaving a negative remainder, which counts as 0.
  const uint32_t subsecond = ns < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(ns, 999999999));
  return hundredthsOfDay(secondsOfDay, subsecond);
}

}  // namespace zx::platform
