// Waits for a key or a click: what ends them, what they leave in the console key buffer, the
// pause after a click, and how a headless script answers them (only once a whole pass of the
// wait has found nothing).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/headless/headless_host.h"
#include "input/mouse.h"
#include "platform/machine.h"
#include "platform/pc_keys.h"
#include "replays/recorded_run.h"
#include "support/game_run.h"
#include "support/object_rig.h"

namespace zx::test {
namespace {

// --- whole headless runs ---

struct WholeRun {
  const char* name;
  const char* script;
  bool removeZoneFile;
  int exitCode;
  long lastFrame;  // the last frame of the trace (-1: no frame at all)
  const char* console;
};

TEST(InputWaitsRun, InputAlreadyThereEndsTheWaitAndTheScriptKeepsItsFrames) {
  const WholeRun cases[] = {
      // Typed during the first take-off, the key waits in the console key buffer: the title ends
      // at once and the flight goes on to the close at frame 100.
      {"early key", "frame 10\nkey Enter\nframe 100\nclose\n", false, 0, 99, ""},
      // The click answers the title; the close keeps its frame.
      {"click answer", "pointer 100 90\non-wait buttons left\nframe 60\nclose\n", false, 0, 59, ""},
      // Two keys typed before the zone-file stop: its wait takes the first and the stop's exit
      // code stands.
      {"zone stop with typed keys", "key Enter\nkey Enter\n", true, 1, -1,
       "tt8.zon Wrong Zone file (*.ZON)"},
  };
  for (const WholeRun& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions o;
    o.script = c.script;
    if (c.removeZoneFile) {
      o.dataDir = copyOfData("waits_no_zone");
      std::filesystem::remove(o.dataDir + "/tt8.zon");
    }
    const RunResult r = runGame(o);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.console;
    if (c.lastFrame < 0) {
      EXPECT_TRUE(r.trace.empty());
    } else {
      ASSERT_FALSE(r.trace.empty());
      EXPECT_EQ(traceField(r.trace.back(), "frame"), c.lastFrame);
    }
    EXPECT_NE(r.console.find(c.console), std::string::npos) << r.console;
  }
}

// A click of one poll (pressed and let go between two reads of the mouse, as a quick click or a
// tap arrives) passes the title: the title's wait is found from a recording of a run whose click
// is held, then the same moment gets the press and the release together.
TEST(InputWaitsRun, AClickOfOnePollPassesTheTitle) {
  const RecordedRun held =
      runRecorded(dataDir(), "on-wait buttons left\nframe 60\nbuttons none\nframe 80\nclose\n");
  const std::string& rec = held.recording;
  const size_t click = rec.find("buttons left\n");
  ASSERT_NE(click, std::string::npos) << rec;
  const size_t frame = rec.rfind("frame ", click);
  ASSERT_NE(frame, std::string::npos) << rec;
  const std::string moment = rec.substr(frame, click - frame);  // "frame F\nwait S\n"
  const RecordedRun quick =
      runRecorded(dataDir(), moment + "buttons left\nbuttons none\nframe 80\nclose\n");
  EXPECT_FALSE(quick.diverged);
  ASSERT_FALSE(quick.trace.empty());
  EXPECT_EQ(traceField(quick.trace.back(), "frame"), 79) << "the flight went on after the title";
  // Its recording keeps the click within the one poll, and replays the same.
  EXPECT_NE(quick.recording.find(moment + "buttons left\nbuttons none\n"), std::string::npos)
      << quick.recording;
  const RecordedRun replay = runRecorded(dataDir(), quick.recording);
  EXPECT_EQ(replay.trace, quick.trace);
}

// --- one wait, on a machine of its own ---

struct WaitRig {
  explicit WaitRig(std::string_view script)
      : host(scriptFrom(script), 0), machine(host, quietMachine()), game(machine) {
    game.mousePresent = 1;
  }
  host::HeadlessHost host;
  platform::Machine machine;
  Game game;
};

struct WaitCase {
  const char* name;
  const char* script;
  uint16_t heldButtons;  // held when the wait begins
  const char* typedKey;  // in the console key buffer when the wait begins (nullptr: none)
  uint8_t result;
  uint32_t pauseMs;     // the clock's advance across the wait
  uint8_t keyLeft;      // the key the next read of the console takes (0: the buffer is empty)
  const char* nextKey;  // the answer a second wait gets from the script (nullptr: not run)
  uint8_t nextResult;
};

TEST(WaitKeyOrClickTest, EndsOnAKeyOrAClickAndPausesAfterAClick) {
  const WaitCase cases[] = {
      {"key", "on-wait key A\n", 0, nullptr, 'a', 0, 0, nullptr, 0},
      {"extended key", "on-wait key F1\n", 0, nullptr, 128 + 59, 0, 0, nullptr, 0},
      {"left click", "on-wait buttons left\n", 0, nullptr, 133, 150, 0, nullptr, 0},
      {"right click", "on-wait buttons right\n", 0, nullptr, 132, 150, 0, nullptr, 0},
      {"both buttons go on waiting", "on-wait buttons both\non-wait buttons right\n", 0, nullptr,
       132, 150, 0, nullptr, 0},
      // Pressed and let go between two reads of the mouse (a quick click, a tap): the driver
      // keeps the press for the next read.
      {"click within one poll", "buttons left\nbuttons none\n", 0, nullptr, 133, 150, 0, nullptr,
       0},
      {"right click within one poll", "buttons right\nbuttons none\n", 0, nullptr, 132, 150, 0,
       nullptr, 0},
      // What is already there ends the wait and leaves the script's answer to the next wait.
      {"held button", "on-wait key B\n", 1, nullptr, 133, 150, 0, "key B", 'b'},
      {"typed key", "on-wait key B\n", 0, "C", 'c', 0, 0, "key B", 'b'},
      // A held button and a typed key: the mouse is read first, the key stays in the buffer.
      {"held button and typed key", "", 2, "D", 132, 150, 'd', nullptr, 0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    WaitRig rig(c.script);
    platform::Machine& m = rig.machine;
    m.mouse().setButtons(c.heldButtons);
    if (c.typedKey) {
      m.keyboard().keyEvent(*platform::findPcKey(c.typedKey), true);
      m.keyboard().keyEvent(*platform::findPcKey(c.typedKey), false);
    }
    const uint64_t before = m.nowTicks();
    EXPECT_EQ(WaitKeyOrClick(rig.machine, rig.game.mousePresent), c.result);
    EXPECT_EQ(m.nowTicks() - before, platform::ticksFromMs(c.pauseMs));
    EXPECT_EQ(m.keyWaiting(), c.keyLeft != 0);
    if (c.keyLeft != 0) {
      EXPECT_EQ(m.readKey(), c.keyLeft);
    }
    if (c.nextKey) {
      m.mouse().setButtons(0);
      EXPECT_EQ(WaitKeyOrClick(rig.machine, rig.game.mousePresent), c.nextResult);
    }
  }
}

// A host on a virtual clock (timed waits take no time), for the hosts below to give input.
class VirtualClockHost : public platform::Host {
 public:
  uint64_t nowTicks() override { return clock_; }
  void sleepUntil(uint64_t tick) override {
    if (tick > clock_) clock_ = tick;
  }
  uint32_t timeOfDay() override { return 0; }

 private:
  uint64_t clock_ = 0;
};

// A host that brings a click and a key in the same poll, the second of the wait.
class ClickAndKeyTogether : public VirtualClockHost {
 public:
  void pump(platform::Machine& m, platform::PumpKind kind) override {
    if (kind != platform::PumpKind::Wait || ++waitPolls_ != 2) return;
    m.keyboard().keyEvent(*platform::findPcKey("Enter"), true);
    m.keyboard().keyEvent(*platform::findPcKey("Enter"), false);
    m.mouse().setButtons(1);
  }

 private:
  int waitPolls_ = 0;
};

TEST(WaitKeyOrClickTest, AClickAndAKeyInTheSamePollEndItAsAClickAndTheKeyStays) {
  ClickAndKeyTogether host;
  platform::Machine m(host, quietMachine());
  Game game(m);
  game.mousePresent = 1;
  EXPECT_EQ(WaitKeyOrClick(game.machine, game.mousePresent), 133);
  EXPECT_EQ(m.nowTicks(), platform::ticksFromMs(150));
  ASSERT_TRUE(m.keyWaiting());
  EXPECT_EQ(m.readKey(), 13);
}

// A host that types Enter at every wait and notes, as each wait begins, whether it takes a click.
class NotesWaitKinds : public VirtualClockHost {
 public:
  void inputWaitBegins(platform::Machine& m) override {
    clicks.push_back(m.inputWaitTakesClicks());
  }
  void pump(platform::Machine& m, platform::PumpKind kind) override {
    if (kind != platform::PumpKind::Wait || m.keyWaiting()) return;
    m.keyboard().keyEvent(*platform::findPcKey("Enter"), true);
    m.keyboard().keyEvent(*platform::findPcKey("Enter"), false);
  }
  std::vector<bool> clicks;
};

// The host is told at each wait whether a click ends it: a picture's wait with a mouse, not one
// without, nor a wait for a key alone (the menu's).
TEST(WaitKeyOrClickTest, TheHostKnowsWhetherAWaitTakesAClick) {
  NotesWaitKinds host;
  platform::Machine m(host, quietMachine());
  WaitKeyOrClick(m, 1);
  WaitKeyOrClick(m, 0);
  m.readKey();
  EXPECT_EQ(host.clicks, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace zx::test
