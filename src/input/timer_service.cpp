#include "input/timer_service.h"

#include "platform/machine.h"

namespace zx {

void TimerService::startUp(platform::Machine& machine) {
  timerCounters_.fill(0);
  hooked_ = true;
  restored_ = false;
  machine.joinExitChain([this] {
    // Channel 0 back to the standard rate (divisor 65,536), even though nothing changed it, then
    // the tick goes back to the handler found at start-up.
    channel0Divisor_ = 0;
    restored_ = true;
    hooked_ = false;
  });
}

}  // namespace zx
