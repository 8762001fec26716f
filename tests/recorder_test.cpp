// The recorder and the replay of its recordings: where each pump's input is written, that the
// headless host delivers it at the same pump, and that a recorded run replays to the same trace.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "host/headless/headless_host.h"
#include "host/recorder.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "replays/recorded_run.h"
#include "support/game_run.h"

namespace zx {
namespace {

using host::PumpPhase;
using host::PumpPosition;
using platform::PumpKind;

const platform::PcKey& pcKey(const char* name) {
  return *platform::findPcKey(name);
}

TEST(PumpCounterTest, NumbersStepsAlikeWhateverTheClockDoes) {
  struct Case {
    PumpKind kind;
    uint32_t frames;
    uint32_t step;
    PumpPhase phase;
  };
  const Case cases[] = {
      {PumpKind::Delay, 0, 0, PumpPhase::Delay},  // a timed wait before anything else
      {PumpKind::Retrace, 0, 1, PumpPhase::Step},
      {PumpKind::Wait, 0, 2, PumpPhase::Step},  // a wait's first poll is a step
      {PumpKind::Wait, 0, 2, PumpPhase::Wait},  // its later polls are not
      {PumpKind::Delay, 0, 2, PumpPhase::Delay},
      {PumpKind::Wait, 0, 2, PumpPhase::Wait},  // a timed wait inside a wait does not end it
      {PumpKind::Poll, 0, 3, PumpPhase::Step},
      {PumpKind::Wait, 0, 4, PumpPhase::Step},
      {PumpKind::Frame, 1, 0, PumpPhase::Step},  // a presented frame starts again at step 0
      {PumpKind::Delay, 1, 0, PumpPhase::Delay},
      {PumpKind::Delay, 1, 0, PumpPhase::Delay},
      {PumpKind::Retrace, 1, 1, PumpPhase::Step},
      {PumpKind::Frame, 2, 0, PumpPhase::Step},
  };
  host::PumpCounter counter;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const PumpPosition p = counter.next(cases[k].kind, cases[k].frames);
    EXPECT_EQ(p.frame, cases[k].frames) << "pump " << k;
    EXPECT_EQ(p.step, cases[k].step) << "pump " << k;
    EXPECT_EQ(p.phase, cases[k].phase) << "pump " << k;
  }
}

TEST(ScriptTest, RecordingVerbsAndTheirErrors) {
  host::Script s;
  std::string error;
  ASSERT_TRUE(
      host::parseScript("time 5\nframe 3\nat 2\nmouse -7 700\nkey A\nwait 2\nclose\n"
                        "delay 4\nbuttons left\ntime 8639999\n",
                        s, error))
      << error;
  ASSERT_EQ(s.timesOfDay.size(), 2u);
  EXPECT_EQ(s.timesOfDay[1], 8639999u);
  ASSERT_EQ(s.timeline.size(), 4u);
  EXPECT_EQ(s.timeline[0].event.kind, host::ScriptEvent::Kind::Mouse);
  EXPECT_EQ(s.timeline[0].event.x, -7);
  EXPECT_TRUE(s.timeline[0].positioned);
  EXPECT_EQ(s.timeline[0].group, s.timeline[1].group) << "one header, one group";
  EXPECT_NE(s.timeline[1].group, s.timeline[2].group);
  EXPECT_EQ(s.timeline[2].position.phase, PumpPhase::Wait);
  EXPECT_EQ(s.timeline[3].position.phase, PumpPhase::Delay);
  EXPECT_EQ(s.timeline[3].position.step, 4u);
  EXPECT_EQ(s.timeline[3].position.frame, 3u);

  const std::pair<const char*, const char*> bad[] = {
      {"time 8640000\n", "line 1: 'time' takes hundredths"},
      {"time -1\n", "line 1: 'time' takes hundredths"},
      {"at\n", "line 1: 'at' takes a step number"},
      {"\nwait x\n", "line 2: 'wait' takes a step number"},
      {"delay -2\n", "line 1: 'delay' takes a step number"},
      {"mouse 1\n", "line 1: 'mouse' takes two whole numbers"},
      {"mouse 40000 0\n", "line 1: mouse position out of range"},
  };
  for (const auto& [text, message] : bad) {
    host::Script t;
    EXPECT_FALSE(host::parseScript(text, t, error)) << text;
    EXPECT_EQ(error.rfind(message, 0), 0u) << text << " gave " << error;
  }
}

// A machine on a headless host fed one script, pumped by hand.
struct Replay {
  explicit Replay(const std::string& text) : host(parse(text)), machine(host, quiet()) {}
  static host::Script parse(const std::string& text) {
    host::Script s;
    std::string error;
    if (!host::parseScript(text, s, error)) ADD_FAILURE() << error;
    return s;
  }
  static platform::MachineOptions quiet() {
    platform::MachineOptions mo;
    mo.consoleMirror = nullptr;
    return mo;
  }
  // Pumps once; returns the console characters that arrived.
  std::string pump(PumpKind kind) {
    if (kind == PumpKind::Frame) {
      machine.framePresented();
    } else {
      machine.pump(kind);
    }
    std::string keys;
    while (machine.keyboard().keyWaiting()) keys += static_cast<char>(machine.keyboard().takeKey());
    return keys;
  }
  host::HeadlessHost host;
  platform::Machine machine;
};

TEST(ReplayTest, DeliversEachRecordedGroupAtItsOwnPump) {
  Replay r(
      "frame 0\n"
      "delay 0\nkey A\n"        // inside the first timed wait
      "at 1\nkey B\n"           // the first retrace
      "wait 2\nkey C\nkey D\n"  // one later poll of the wait begun at step 2 ...
      "wait 2\nmouse 100 50\n"  // ... and the one after
      "at 3\nkey E\n");
  const std::pair<PumpKind, const char*> pumps[] = {
      {PumpKind::Delay, "a"}, {PumpKind::Delay, ""}, {PumpKind::Retrace, "b"}, {PumpKind::Wait, ""},
      {PumpKind::Wait, "cd"}, {PumpKind::Wait, ""},  {PumpKind::Poll, "e"},
  };
  for (size_t k = 0; k < std::size(pumps); ++k) {
    EXPECT_EQ(r.pump(pumps[k].first), pumps[k].second) << "pump " << k;
    if (k == 4) {
      EXPECT_EQ(r.machine.mouse().x(), 320) << "the second poll's event waits for that poll";
    }
  }
  EXPECT_EQ(r.machine.mouse().x(), 100);
  EXPECT_EQ(r.machine.mouse().y(), 50);
  EXPECT_FALSE(r.host.diverged());
}

TEST(ReplayTest, AnEventWhoseMomentPassedIsDeliveredLateAndSaidSo) {
  Replay r("at 2\nkey A\nframe 1\nat 2\nkey B\n");
  EXPECT_EQ(r.pump(PumpKind::Poll), "");
  EXPECT_EQ(r.pump(PumpKind::Frame), "a") << "frame 1 began before step 2 of frame 0 came";
  EXPECT_TRUE(r.host.diverged());
  EXPECT_EQ(r.pump(PumpKind::Poll), "");
  EXPECT_EQ(r.pump(PumpKind::Poll), "b") << "the events of frame 1 keep their own moment";
}

TEST(ReplayTest, AWaitThatOutlastsItsRecordingStillGetsTheNextEvent) {
  Replay r("at 9\nkey A\n");
  EXPECT_EQ(r.pump(PumpKind::Wait), "") << "the first poll of a wait may be followed by more";
  EXPECT_EQ(r.pump(PumpKind::Wait), "a");
  EXPECT_TRUE(r.host.diverged());
}

TEST(ReplayTest, TimesOfDayComeFromTheRecordingThenFromTheClock) {
  Replay r("time 100\ntime 4000000\n");
  EXPECT_EQ(r.host.timeOfDay(), 100u);
  EXPECT_EQ(r.host.timeOfDay(), 4000000u);
  EXPECT_EQ(r.host.timeOfDay(), r.host.startTimeOfDay);
}

// A host that, at its n-th pump, does what the test says to the machine.
class ScriptedHost : public platform::Host {
 public:
  uint64_t nowTicks() override { return 0; }
  void sleepUntil(uint64_t) override {}
  uint32_t timeOfDay() override { return 1234; }
  void pump(platform::Machine& m, PumpKind) override {
    if (auto it = actions.find(pumps++); it != actions.end()) it->second(m);
  }
  std::map<int, std::function<void(platform::Machine&)>> actions;
  int pumps = 0;
};

TEST(RecorderTest, WritesEachPumpsInputUnderItsPosition) {
  ScriptedHost inner;
  inner.actions[0] = [](platform::Machine& m) {  // the first retrace
    m.keyboard().keyEvent(pcKey("A"), true);
    m.keyboard().keyEvent(pcKey("A"), false);
    m.keyboard().keyEvent(pcKey("LShift"), true);
  };
  inner.actions[2] = [](platform::Machine& m) {  // the wait's second poll
    m.mouse().move(5, -3);
    m.mouse().setButtons(1);
  };
  inner.actions[4] = [](platform::Machine& m) {  // inside a timed wait after it
    m.keyboard().keyEvent(pcKey("KP8"), true);
    m.keyboard().keyEvent(pcKey("KP8"), true);  // an auto-repeat
  };
  inner.actions[5] = [](platform::Machine& m) { m.requestClose(); };
  std::ostringstream out;
  host::Recorder recorder(inner, out);
  platform::MachineOptions mo;
  mo.consoleMirror = nullptr;
  platform::Machine m(recorder, mo);
  m.randomize();
  m.pump(PumpKind::Retrace);
  m.mouse().setPosition(0, 0);  // the program's own moves are not input
  m.pump(PumpKind::Wait);
  m.pump(PumpKind::Wait);
  m.pump(PumpKind::Wait);
  m.pump(PumpKind::Delay);
  EXPECT_THROW(m.pump(PumpKind::Poll), platform::ProgramEnd);
  EXPECT_EQ(out.str(),
            "# A recorded flight: replay it with zephraxon --headless --script FILE\n"
            "time 1234\n"
            "frame 0\n"
            "at 1\nkey A\npress LShift\n"
            "wait 2\nmouse 5 0\nbuttons left\n"  // as the driver holds it: clipped
            "delay 2\npress KP8\npress KP8\n"
            "at 3\nclose\n");
}

// A press and its release in one pump, as a quick click arrives: both are written, so the replay
// latches the click as the driver did; a held button let go and pressed again in one pump too.
TEST(RecorderTest, AClickWithinOnePumpIsWrittenAsItsPressAndRelease) {
  ScriptedHost inner;
  inner.actions[0] = [](platform::Machine& m) {
    m.mouse().setButtons(1);
    m.mouse().setButtons(0);
  };
  inner.actions[1] = [](platform::Machine& m) { m.mouse().setButtons(2); };
  inner.actions[2] = [](platform::Machine& m) {
    m.mouse().setButtons(0);
    m.mouse().setButtons(2);
  };
  std::ostringstream out;
  host::Recorder recorder(inner, out);
  platform::Machine m(recorder, Replay::quiet());
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
  for (int n = 0; n < 3; ++n) {
    m.pump(PumpKind::Poll);
    m.mouse().read(buttons, x, y);
  }
  EXPECT_NE(out.str().find("at 1\nbuttons left\nbuttons none\n"
                           "at 2\nbuttons right\n"
                           "at 3\nbuttons none\nbuttons right\n"),
            std::string::npos)
      << out.str();
}

TEST(RecorderTest, ARunEndedBySignalEndsItsReplayWhereItStopped) {
  ScriptedHost inner;
  inner.actions[0] = [](platform::Machine& m) { m.keyboard().keyEvent(pcKey("A"), true); };
  std::ostringstream out;
  host::Recorder recorder(inner, out);
  platform::Machine m(recorder, Replay::quiet());
  m.pump(PumpKind::Poll);
  m.pump(PumpKind::Poll);
  recorder.programEnds(m, 130);
  EXPECT_NE(out.str().find("at 1\npress A\nat 2\nclose\n"), std::string::npos) << out.str();

  std::ostringstream normal;
  host::Recorder quiet(inner, normal);
  platform::Machine m2(quiet, Replay::quiet());
  quiet.programEnds(m2, 0);
  EXPECT_EQ(normal.str().find("close"), std::string::npos) << "a halt ends the replay by itself";
}

// The whole program: a flight with the menu, the help picture, the sound switch, a loss and
// quitting, driven by a script; its recording replays to the same trace, and recording the
// replay gives the same recording again.
TEST(RecorderTest, ARecordedRunReplaysToTheSameTrace) {
  const std::string script =
      "on-wait key Space\n"  // the title picture
      "frame 52\npointer 250 150\nbuttons right\n"
      "frame 56\nbuttons none\npress KP6\n"
      "frame 63\nrelease KP6\npress Equals\n"
      "frame 64\nrelease Equals\n"
      "frame 70\nbuttons both\n"
      "frame 74\nbuttons none\npress Escape\n"
      "frame 75\nrelease Escape\n"
      "on-wait key H\non-wait buttons left\non-wait buttons none\n"  // help, closed by a click
      "frame 80\npress Escape\nframe 81\nrelease Escape\non-wait key S\n"  // sound off
      "on-wait key P\n"  // the loss (near frame 409)
      "frame 460\npress Escape\nframe 461\nrelease Escape\n"
      "on-wait key Q\non-wait key Space\n"  // quit; the read-me
      "frame 700\nclose\n";                 // (should the flight go on)
  const test::RecordedRun first = test::runRecorded(test::dataDir(), script);
  ASSERT_GT(first.trace.size(), 120u);
  bool lost = false;
  for (const auto& line : first.trace) lost = lost || test::traceField(line, "heliLost") == 1;
  EXPECT_TRUE(lost) << "the flight was meant to include a loss";
  EXPECT_EQ(test::traceField(first.trace.back(), "quitRequested"), 1);

  const test::RecordedRun replay = test::runRecorded(test::dataDir(), first.recording);
  EXPECT_FALSE(replay.diverged);
  EXPECT_EQ(replay.exitCode, first.exitCode);
  ASSERT_EQ(replay.trace.size(), first.trace.size());
  for (size_t k = 0; k < first.trace.size(); ++k)
    ASSERT_EQ(replay.trace[k], first.trace[k]) << "trace line " << k;
  EXPECT_EQ(replay.recording, first.recording);
}

}  // namespace
}  // namespace zx
