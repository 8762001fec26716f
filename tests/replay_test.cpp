// Recorded flights kept in tests/replays replay to their recorded traces, frame for frame: a
// change that alters the game's behaviour shows here as a replay that no longer matches.
//
// Each flight has NAME.script (the script that drove the recorded run), NAME.rec (its
// recording) and NAME.trace (per frame its number and the FNV-1a hash of its trace line, and
// every 50th frame's line in full, to show which fields changed). ZX_REPLAY_UPDATE=1 re-records
// them all from their scripts (tests/replays/rerecord.sh).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "replays/recorded_run.h"
#include "support/game_run.h"

namespace zx {
namespace {

constexpr long kFullLineEvery = 50;

std::string replayPath(const std::string& name, const char* ext) {
  return std::string(ZX_TESTS_DIR) + "/replays/" + name + ext;
}

std::string hashOf(const std::string& line) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : line) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string expectedTrace(const std::vector<std::string>& trace) {
  std::string out = "# frame and FNV-1a hash of its trace line; every 50th line in full\n";
  for (const std::string& line : trace) {
    const long frame = test::traceField(line, "frame");
    out += std::to_string(frame) + " " + hashOf(line) + "\n";
    if (frame % kFullLineEvery == 0) out += line + "\n";
  }
  return out;
}

class ReplayFlight : public testing::TestWithParam<const char*> {};

TEST_P(ReplayFlight, ReplaysToItsRecordedTrace) {
  const std::string name = GetParam();
  if (std::getenv("ZX_REPLAY_UPDATE")) {
    const std::string script = test::readFile(replayPath(name, ".script"));
    ASSERT_FALSE(script.empty()) << replayPath(name, ".script");
    const test::RecordedRun run = test::runRecorded(test::dataDir(), script);
    test::writeFile(replayPath(name, ".rec"), run.recording);
  }
  const std::string recording = test::readFile(replayPath(name, ".rec"));
  ASSERT_FALSE(recording.empty()) << "no recording " << replayPath(name, ".rec");
  const test::RecordedRun replay = test::runRecorded(test::dataDir(), recording, false);
  if (std::getenv("ZX_REPLAY_UPDATE"))
    test::writeFile(replayPath(name, ".trace"), expectedTrace(replay.trace));
  EXPECT_FALSE(replay.diverged) << "the recording's input no longer meets the program's polls";

  // The expected hashes by frame, and the full lines kept.
  std::istringstream in(test::readFile(replayPath(name, ".trace")));
  std::vector<std::pair<long, std::string>> hashes;
  std::map<long, std::string> full;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '{') {
      full[test::traceField(line, "frame")] = line;
      continue;
    }
    const size_t space = line.find(' ');
    hashes.emplace_back(std::strtol(line.c_str(), nullptr, 10), line.substr(space + 1));
  }
  ASSERT_FALSE(hashes.empty()) << "no expected trace " << replayPath(name, ".trace");
  for (size_t k = 0; k < hashes.size() && k < replay.trace.size(); ++k) {
    const std::string& line = replay.trace[k];
    ASSERT_EQ(test::traceField(line, "frame"), hashes[k].first) << "trace line " << k;
    if (hashOf(line) != hashes[k].second) {
      auto before = full.upper_bound(hashes[k].first);
      const std::string known = before == full.begin() ? "(none)" : std::prev(before)->second;
      FAIL() << name << " no longer replays as recorded from frame " << hashes[k].first
             << ".\nThis run's line: " << line
             << "\nThe last full recorded line before it: " << known;
    }
    if (auto it = full.find(hashes[k].first); it != full.end()) {
      EXPECT_EQ(line, it->second);
    }
  }
  EXPECT_EQ(replay.trace.size(), hashes.size()) << "the replay's length in frames";
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayFlight,
                         testing::Values("loss_and_menu", "weapons_on_targets",
                                         "keypad_and_speed"));

}  // namespace
}  // namespace zx
