// The timer interrupt hook: kept for the whole run, it passes every tick on and resets the timer
// to its standard rate when the program ends.
#pragma once

#include <array>
#include <cstdint>

namespace zx::platform {
class Machine;
}

namespace zx {

class TimerService {
 public:
  // Clears the counters, hooks the timer tick and joins the exit chain. The hook only passes
  // the ticks on: nothing of the game counts them.
  void startUp(platform::Machine& machine);

  const std::array<uint16_t, 8>& timerCounters() const { return timerCounters_; }
  bool hooked() const { return hooked_; }
  // The divisor timer channel 0 was last programmed with (0 meaning 65,536, the standard rate).
  uint16_t channel0Divisor() const { return channel0Divisor_; }
  bool standardRateRestored() const { return restored_; }

 private:
  std::array<uint16_t, 8> timerCounters_{};
  bool hooked_ = false;
  bool restored_ = false;
  uint16_t channel0Divisor_ = 0;
};

}  // namespace zx
