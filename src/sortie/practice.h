// Practice: the flight kept for rewinding and one saved flight. At the end of every frame the
// flight is kept: every 60th frame as a whole snapshot, the frames between as the host's answers
// to them (the clock, the keys, the mouse), from which they are run again when the flight is
// rewound to one of them. Holding Backspace takes the flight back a frame at a time, shown at
// the pace it was flown, up to 60 s (1,800 frames); a headless script asks for `rewind N`,
// `save` and `load`. Used or not, nothing of the flight changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/flight_state.h"
#include "platform/host_answers.h"

namespace zx {

class Practice {
 public:
  static constexpr uint32_t kFramesPerSnapshot = 60;
  static constexpr uint32_t kKeptFrames = 1800;  // 60 s at 30 frames a second

  explicit Practice(Sortie& so);
  ~Practice();
  Practice(const Practice&) = delete;
  Practice& operator=(const Practice&) = delete;

  // At the end of every frame: keeps it, then does what was asked (a save, a load, a rewind).
  void frameBoundary();

  // Takes the flight back to the end of frame `frame` (at most as far as it is kept); false when
  // nothing earlier than the current frame is kept.
  bool rewindTo(uint32_t frame);
  void save();
  // False when there is no saved flight.
  bool load();

  // The first frame the flight can be taken back to, and the memory the kept flight holds.
  uint32_t oldestFrame() const;
  size_t bytes() const;

 private:
  struct Segment {
    FlightState first;
    platform::HostAnswers answers;
    std::vector<platform::AnswerMark> marks;  // at the ends of the frames after the first
    uint32_t frames() const { return 1 + static_cast<uint32_t>(marks.size()); }
  };
  void keep();
  void goBackTo(uint32_t frame);
  void rewindWhileHeld();
  // The flight plays on after it was taken back: the keys as held now, the sound.
  void playOn();
  std::unique_ptr<Segment> freshSegment();

  Sortie& so_;
  std::deque<std::unique_ptr<Segment>> segments_;
  std::vector<std::unique_ptr<Segment>> spare_;
  uint32_t keptFrames_ = 0;
  std::unique_ptr<FlightState> saved_;
};

}  // namespace zx
