#include "platform/real_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace zx::platform {

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// Below this the wait is finished in short steps: the kernel's sleeps overshoot by tens of
// microseconds, and by more when the machine is busy.
constexpr nanoseconds kCoarseMargin = microseconds(1000);
constexpr nanoseconds kFineStep = microseconds(100);
constexpr nanoseconds kSpinMargin = microseconds(200);

}  // namespace

uint64_t RealClock::now() const {
  const auto elapsed = std::chrono::duration_cast<nanoseconds>(steady_clock::now() - origin_);
  return ticksFromNanoseconds(static_cast<uint64_t>(elapsed.count()));
}

void RealClock::sleepUntil(uint64_t tick) const {
  const auto deadline =
      origin_ + nanoseconds(static_cast<nanoseconds::rep>(nanosecondsFromTicks(tick)));
  for (;;) {
    const auto left = deadline - steady_clock::now();
    if (left <= nanoseconds::zero()) return;
    if (left > kCoarseMargin + kFineStep) {
      std::this_thread::sleep_for(left - kCoarseMargin);
    } else if (left > kSpinMargin) {
      std::this_thread::sleep_for(kFineStep);
    } else {
      std::this_thread::yield();
    }
  }
}

uint32_t RealClock::timeOfDay() const {
  const auto wall = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = wall - std::chrono::system_clock::from_time_t(seconds);
  const auto ns = std::chrono::duration_cast<nanoseconds>(sinceSecond).count();
  const uint64_t secondsOfDay = static_cast<uint64_t>(local.tm_hour) * 3600 +
                                static_cast<uint64_t>(local.tm_min) * 60 +
                                static_cast<uint64_t>(std::min(local.tm_sec, 59));
  const uint32_t subsecond = ns < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(ns, 999999999));
  return hundredthsOfDay(secondsOfDay, subsecond);
}

}  // namespace zx::platform
