/*
 * Turns a flight's counters into text, as one sentence or as separate lines; both forms share the
 * cause names and the time format.
 */
#include "platform/flight_progress.h"

namespace zx::platform {

namespace {
constexpr uint32_t kUnpacedFps = 30;
// Indexed by Cause, so the order must match the enum; a cause added there without a name here
// leaves a null pointer for the string building below.
constexpr const char* kCauseNames[FlightProgress::kCauses] = {"missile", "flak", "collision",
                                                              "artillery"};
}  // namespace

std::string timeFlown(uint32_t frames, uint32_t fps) {
  // Whole seconds only: 5770 frames at 30 give 192, shown as 3:12.
  const uint32_t seconds = frames / (fps == 0 ? kUnpacedFps : fps);
  const uint32_t s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string progressSummary(const FlightProgress& p, uint32_t fps) {
  std::string t = "targets destroyed " + std::to_string(p.targetsDestroyed) + " of " +
                  std::to_string(FlightProgress::kTargets) + ", helicopters lost:";
  bool any = false;
  for (int c = 0; c < FlightProgress::kCauses; ++c) {
    const uint16_t n = p.lost[static_cast<size_t>(c)];
    if (n == 0) continue;
    t += std::string(any ? ", " : " ") + std::to_string(n) + " to " + kCauseNames[c];
    any = true;
  }
  if (!any) t += " none";
  return t + ", time flown " + timeFlown(p.framesFlown, fps);
}

std::vector<std::string> progressLines(const FlightProgress& p, uint32_t fps) {
  std::vector<std::string> lines;
  lines.push_back("targets " + std::to_string(p.targetsDestroyed) + "/" +
                  std::to_string(FlightProgress::kTargets));
  // Wider than the counts, since four of them at 65535 add up to 262140.
  uint32_t total = 0;
  for (uint16_t n : p.lost) total += n;
  lines.push_back("lost " + std::to_string(total));
  for (int c = 0; c < FlightProgress::kCauses; ++c) {
    const uint16_t n = p.lost[static_cast<size_t>(c)];
    // The number of lines varies from three, with no losses, to seven.
    if (n != 0) lines.push_back(std::string(" ") + kCauseNames[c] + " " + std::to_string(n));
  }
  lines.push_back("flown " + timeFlown(p.framesFlown, fps));
  return lines;
}

}  // namespace zx::platform
