/*
 * Checks the clock's conversions on fixed values, then the running clock only for bounds and
 * order, so no result depends on the hour.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/real_clock.h"

namespace zx::platform {
namespace {

TEST(RealClock, TickConversionsAreExactAndDoNotOverflow) {
  struct Case {
    uint64_t ns;
    uint64_t ticks;
  };
  constexpr uint64_t kDay = 86400ull * 1000000000ull;
  // Ticks round down at 1193182 a second: 837 ns is 0.9987 tick, so 0. A day's ns times that rate
  // is about 1.03e20, which would wrap 64 bits.
  for (const Case c : {Case{0, 0}, Case{837, 0}, Case{839, 1}, Case{1000000, 1193},
                       Case{1000000000, 1193182}, Case{kDay, 86400ull * 1193182},
                       Case{400 * kDay + 500000000, 400ull * 86400 * 1193182 + 596591}}) {
    EXPECT_EQ(ticksFromNanoseconds(c.ns), c.ticks) << c.ns;
  }
  for (const uint64_t t : {0ull, 1ull, 2386ull, 1193181ull, 1193182ull, 123456789012ull}) {
    const uint64_t ns = nanosecondsFromTicks(t);
    EXPECT_EQ(ticksFromNanoseconds(ns), t) << t;
    // ns must be the first to reach tick t: 839 for t = 1, as 838 gives 0. At zero, ns - 1 would
    // wrap.
    if (ns > 0) {
      EXPECT_EQ(ticksFromNanoseconds(ns - 1), t - 1) << t;
    }
  }
}

TEST(RealClock, TimeOfDayInHundredths) {
  EXPECT_EQ(hundredthsOfDay(0, 0), 0u);
  // 366100 hundredths plus 99: the fraction is cut, not rounded up.
  EXPECT_EQ(hundredthsOfDay(3600 + 61, 999999999), 366199u);
  EXPECT_EQ(hundredthsOfDay(86399, 990000000), 8639999u);
  const RealClock clock;
  EXPECT_LT(clock.timeOfDay(), 8640000u);
}

TEST(RealClock, SleepUntilReturnsOnceTheTickHasCome) {
  const RealClock clock;
  const uint64_t a = clock.now();
  clock.sleepUntil(0);  // long past
  // About 1 ms ahead, so the wait is short.
  const uint64_t target = clock.now() + 1193;
  clock.sleepUntil(target);
  const uint64_t b = clock.now();
  EXPECT_GE(b, target);
  EXPECT_GE(b, a);
}

}  // namespace
}  // namespace zx::platform
