// How far the flight has come, for a view beside the picture and the summary at the end of a
// game: the ground targets destroyed, the helicopters lost by what brought them down, the frames
// flown. Written by the game loop as it presents a frame; nothing of the game reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zx::platform {

struct FlightProgress {
  static constexpr int kTargets = 20;
  // The causes of a loss, in the order the summary names them.
  enum Cause : uint8_t { Missile, Flak, Collision, Artillery, kCauses };

  bool valid = false;  // a flight has started
  uint8_t targetsDestroyed = 0;
  std::array<uint16_t, kCauses> lost{};  // helicopters lost to each cause
  uint32_t framesFlown = 0;              // frames of the game loop since the take-off
  bool operator==(const FlightProgress&) const = default;
};

// The time flown as minutes and seconds ("3:12"), the frames counted at `fps` frames a second
// (the game loop's pace; 0, no pacing, counts at 30).
std::string timeFlown(uint32_t frames, uint32_t fps);

// The one-line summary at the end of a game: "targets destroyed 7 of 20, helicopters lost: 2 to
// flak, 1 to artillery, time flown 3:12" ("helicopters lost: none" when none was).
std::string progressSummary(const FlightProgress& p, uint32_t fps);

// The same in short lines for a narrow strip beside the picture: "targets 7/20", "lost 3",
// one line for each cause with a loss ("  flak 2"), "flown 3:12".
std::vector<std::string> progressLines(const FlightProgress& p, uint32_t fps);

}  // namespace zx::platform
