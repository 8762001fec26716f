// The flight's progress: the figures the game loop hands to the host (targets destroyed, the
// helicopters lost by the cause their message named, the frames flown) match what the flight's
// trace shows, a rewind takes them back with the flight, and the summary after the read-me is
// written only with the setting on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "platform/flight_progress.h"
#include "support/game_run.h"

namespace zx {
namespace {

using platform::FlightProgress;

FlightProgress progressOf(uint8_t targets, std::array<uint16_t, 4> lost, uint32_t frames) {
  FlightProgress p;
  p.valid = true;
  p.targetsDestroyed = targets;
  p.lost = lost;
  p.framesFlown = frames;
  return p;
}

TEST(FlightProgressTest, TheSummaryNamesEveryCauseWithALossAndTheTimeFlown) {
  struct Case {
    FlightProgress p;
    uint32_t fps;
    const char* want;
  };
  const Case cases[] = {
      {progressOf(0, {0, 0, 0, 0}, 0), 30,
       "targets destroyed 0 of 20, helicopters lost: none, time flown 0:00"},
      {progressOf(7, {0, 2, 0, 1}, 192 * 30), 30,
       "targets destroyed 7 of 20, helicopters lost: 2 to flak, 1 to artillery, time flown 3:12"},
      {progressOf(20, {1, 1, 1, 1}, 599), 10,
       "targets destroyed 20 of 20, helicopters lost: 1 to missile, 1 to flak, 1 to collision, "
       "1 to artillery, time flown 0:59"},
      // No pacing counts at 30 frames a second; an hour is sixty minutes, not a wrap.
      {progressOf(3, {0, 0, 4, 0}, 3600 * 30 + 65 * 30), 0,
       "targets destroyed 3 of 20, helicopters lost: 4 to collision, time flown 61:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::progressSummary(c.p, c.fps), c.want);
  EXPECT_EQ(platform::progressLines(progressOf(7, {0, 2, 0, 1}, 192 * 30), 30),
            (std::vector<std::string>{"targets 7/20", "lost 3", " flak 2", " artillery 1",
                                      "flown 3:12"}));
}

std::string replayScript(const std::string& name) {
  return test::readFile(std::string(ZX_TESTS_DIR) + "/replays/" + name + ".script");
}

// The figures the trace gives for the flight: the targets destroyed in its last frame, a loss
// for every frame whose helicopter is no longer lost after one that was (the message shown, its
// cause the last of missile, flak, collision and artillery set), one frame flown a line.
FlightProgress fromTrace(const std::vector<std::string>& trace) {
  FlightProgress p;
  p.valid = !trace.empty();
  for (size_t n = 1; n < trace.size(); ++n) {
    const std::string& before = trace[n - 1];
    if (test::traceField(before, "heliLost") != 1 || test::traceField(trace[n], "heliLost") != 0)
      continue;
    int cause = -1;
    const char* fields[] = {"lostToMissile", "lostToFlak", "lostToCollision", "lostToArtillery"};
    for (int c = 0; c < 4; ++c)
      if (test::traceField(before, fields[c]) == 1) cause = c;
    if (cause >= 0) ++p.lost[static_cast<size_t>(cause)];
  }
  if (!trace.empty()) {
    const std::string key = "\"targetDestroyed\":[";
    const size_t at = trace.back().find(key);
    if (at != std::string::npos)
      for (size_t i = at + key.size(); i < trace.back().size() && trace.back()[i] != ']'; ++i)
        if (trace.back()[i] == '1') ++p.targetsDestroyed;
  }
  p.framesFlown = static_cast<uint32_t>(trace.size());
  return p;
}

TEST(FlightProgressTest, TheFiguresAreTheFlightsOwn) {
  // The recorded replays (a target destroyed, a loss and the menu), and a helicopter left
  // standing after every take-off, lost to the barrage again and again.
  std::string standing = "on-wait key Space\n";
  for (int n = 0; n < 12; ++n) standing += "on-wait key P\n";
  standing += "frame 900\nclose\n";
  struct Case {
    const char* name;
    std::string script;
    int minLosses;
    int minTargets;
  };
  const Case cases[] = {
      {"weapons_on_targets", replayScript("weapons_on_targets"), 0, 1},
      {"loss_and_menu", replayScript("loss_and_menu"), 1, 0},
      {"keypad_and_speed", replayScript("keypad_and_speed"), 0, 0},
      {"left standing", standing, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightProgress got;
    test::RunOptions o;
    o.script = c.script;
    o.inspect = [&got](const Game& g) { got = g.machine.flightProgress(); };
    const test::RunResult r = test::runGame(o);
    const FlightProgress want = fromTrace(r.trace);
    EXPECT_EQ(got.valid, want.valid);
    EXPECT_EQ(got.targetsDestroyed, want.targetsDestroyed);
    EXPECT_EQ(got.lost, want.lost);
    // A frame the script's close ends is presented but has no trace line.
    EXPECT_GE(got.framesFlown, want.framesFlown);
    EXPECT_LE(got.framesFlown, want.framesFlown + 1);
    int losses = 0;
    for (uint16_t n : got.lost) losses += n;
    EXPECT_GE(losses, c.minLosses);
    EXPECT_GE(got.targetsDestroyed, c.minTargets);
  }
}

TEST(FlightProgressTest, ARewindAcrossALossTakesItsCountBack) {
  // Lost to the barrage, the menu, and on into the next take-off; rewound from there to inside
  // the blast sequence, before the message: the loss is not counted, and the frames flown are
  // those of the flight as kept.
  const std::string base = "on-wait key Space\non-wait key P\n";
  test::RunOptions o;
  o.script = base + "frame 300\nclose\n";
  FlightProgress lost, rewound;
  o.inspect = [&lost](const Game& g) { lost = g.machine.flightProgress(); };
  const test::RunResult plain = test::runGame(o);
  ASSERT_GE(lost.lost[FlightProgress::Artillery], 1);
  long menuFrame = -1;
  for (size_t n = 1; n < plain.trace.size() && menuFrame < 0; ++n)
    if (test::traceField(plain.trace[n - 1], "heliLost") == 1 &&
        test::traceField(plain.trace[n], "heliLost") == 0)
      menuFrame = test::traceField(plain.trace[n], "frame");
  ASSERT_GT(menuFrame, 0);
  const long to = menuFrame - 20;
  o.script = base + "frame " + std::to_string(menuFrame + 20) + "\nrewind 40\nframe " +
             std::to_string(to + 5) + "\nclose\n";
  o.inspect = [&rewound](const Game& g) { rewound = g.machine.flightProgress(); };
  test::runGame(o);
  EXPECT_EQ(rewound.lost, (std::array<uint16_t, 4>{}));
  EXPECT_LE(rewound.framesFlown, static_cast<uint32_t>(to + 6));
}

TEST(FlightProgressTest, TheSummaryFollowsTheReadMeOnlyWithTheSettingOn) {
  const std::string script = replayScript("loss_and_menu");
  test::RunOptions o;
  o.script = script;
  const test::RunResult off = test::runGame(o);
  o.progress = true;
  FlightProgress p;
  o.inspect = [&p](const Game& g) { p = g.machine.flightProgress(); };
  const test::RunResult on = test::runGame(o);
  EXPECT_EQ(off.console.find("targets destroyed"), std::string::npos);
  EXPECT_EQ(on.exitCode, off.exitCode);
  // The same console, and the summary line after it.
  const std::string line = platform::progressSummary(p, o.fps) + "\n";
  ASSERT_GE(on.console.size(), line.size());
  EXPECT_EQ(on.console.substr(0, on.console.size() - line.size()), off.console);
  EXPECT_EQ(on.console.substr(on.console.size() - line.size()), line);
  EXPECT_NE(line.find("helicopters lost: 1 to "), std::string::npos) << line;
}

}  // namespace
}  // namespace zx
