// What the host answered the program over some frames of flight: every reading of the clock and
// of the time of day, every key event and what each pump left of the mouse. Played back in the
// same order they make the program run those frames again exactly, without the host (a rewound
// flight is run on from its last full snapshot this way).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard_port.h"

namespace zx::platform {

struct PumpAnswer {
  size_t keysEnd = 0;  // the key events up to here had arrived when the pump returned
  int16_t x = 0;
  int16_t y = 0;
  uint16_t buttons = 0;
  uint16_t latched = 0;  // the buttons pressed since the program last read them
};

// A place in a log: how many of each kind of answer come before it.
struct AnswerMark {
  size_t ticks = 0;
  size_t times = 0;
  size_t keys = 0;
  size_t pumps = 0;
};

struct HostAnswers {
  std::vector<uint64_t> ticks;
  std::vector<uint32_t> times;
  std::vector<KeyAnswer> keys;
  std::vector<PumpAnswer> pumps;

  AnswerMark end() const { return {ticks.size(), times.size(), keys.size(), pumps.size()}; }
  // Forgets everything after `mark`.
  void cut(const AnswerMark& mark) {
    ticks.resize(mark.ticks);
    times.resize(mark.times);
    keys.resize(mark.keys);
    pumps.resize(mark.pumps);
  }
  void clear() { cut({}); }
  size_t bytes() const {
    return ticks.capacity() * sizeof(uint64_t) + times.capacity() * sizeof(uint32_t) +
           keys.capacity() * sizeof(KeyAnswer) + pumps.capacity() * sizeof(PumpAnswer);
  }
};

}  // namespace zx::platform
