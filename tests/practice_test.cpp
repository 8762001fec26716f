// Practice: a flight saved at the end of a frame and restored runs on exactly as it ran on from
// there (trace lines, sound, pictures); a rewind and a load keep the flight as kept, and a
// recording of it replays to the same trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/flight_save.h"
#include "game/game.h"
#include "game/sortie.h"
#include "game/trace.h"
#include "host/headless/headless_host.h"
#include "host/host_outputs.h"
#include "host/kept_text.h"
#include "host/recorder.h"
#include "platform/machine.h"
#include "platform/speaker_renderer.h"
#include "platform/speaker_timeline.h"
#include "shell/program.h"
#include "support/game_run.h"

namespace zx {
namespace {

std::string replayText(const std::string& name) {
  return test::readFile(std::string(ZX_TESTS_DIR) + "/replays/" + name + ".rec");
}

host::Script scriptOf(const std::string& text) {
  host::Script script;
  std::string error;
  EXPECT_TRUE(host::parseScript(text, script, error)) << error;
  return script;
}

// What one pass of m frames gave: per frame its trace line and its picture, and the speaker's
// changes with the state it began in.
struct Pass {
  std::vector<std::string> trace;
  std::vector<std::vector<uint32_t>> pictures;
  std::deque<platform::SpeakerEvent> sound;
  uint64_t startTick = 0;
  uint64_t endTick = 0;
  uint16_t startDivisor = 0;
  bool startOn = false;
};

// The samples a pass's speaker changes make, begun at its first tick in the state it found.
std::vector<int16_t> samplesOf(const Pass& p) {
  platform::SpeakerTimeline timeline;
  if (p.startOn) timeline.append({p.startTick, platform::SpeakerEventKind::Start, p.startDivisor});
  for (const auto& e : p.sound) timeline.append(e);
  platform::SpeakerRenderer renderer(timeline, p.startTick);
  std::vector<int16_t> samples(
      (p.endTick - p.startTick) * platform::SpeakerRenderer::kSampleRate / platform::kPitHz + 2400);
  renderer.render(samples);
  return samples;
}

// A host round a headless one: at the end of frame k it saves the flight and notes where the
// headless host is; at the end of frame k + m it loads the save and takes the headless host back,
// so the same m frames run again on the same input.
class TwiceHost final : public platform::Host {
 public:
  TwiceHost(host::HeadlessHost& inner, uint32_t k, uint32_t m) : inner_(inner), k_(k), m_(m) {}
  uint64_t nowTicks() override { return inner_.nowTicks(); }
  void sleepUntil(uint64_t tick) override { inner_.sleepUntil(tick); }
  uint32_t timeOfDay() override { return inner_.timeOfDay(); }
  void pump(platform::Machine& m, platform::PumpKind kind) override { inner_.pump(m, kind); }
  void inputWaitBegins(platform::Machine& m) override { inner_.inputWaitBegins(m); }
  void programEnds(platform::Machine& m, int code) override { inner_.programEnds(m, code); }

  void frameBoundary(platform::Machine& m) override {
    const uint32_t f = m.framesPresented();
    std::deque<platform::SpeakerEvent> events;
    m.speakerTimeline().takeAll(events);
    Pass* pass = phase_ == 1 ? &a : phase_ == 2 ? &b : nullptr;
    if (pass && f > k_) {
      pass->sound.insert(pass->sound.end(), events.begin(), events.end());
      pass->pictures.push_back(host::renderScreen(m).pixels);
      pass->endTick = m.nowTicks();
    }
    if (phase_ == 0 && f == k_) {
      checkpoint_ = inner_.checkpoint();
      held_ = m.keyboard().held();
      for (Pass* p : {&a, &b}) {
        p->startTick = m.nowTicks();
        p->startDivisor = m.speaker().divisor();
        p->startOn = m.speaker().gateOn();
      }
      m.requestSave();
      phase_ = 1;
    } else if (phase_ == 1 && f == k_ + m_) {
      inner_.resume(checkpoint_);
      m.keyboard().setHeld(held_);
      m.speakerTimeline().clockTakenBack(m.nowTicks());
      m.requestLoad();
      phase_ = 2;
    } else if (phase_ == 2 && f == k_ + m_) {
      phase_ = 3;
    }
  }
  void onTrace(const std::string& line, uint32_t frame) {
    Pass* pass = phase_ == 1 ? &a : phase_ == 2 ? &b : nullptr;
    if (pass && frame > k_) pass->trace.push_back(line);
  }
  bool done() const { return phase_ == 3; }

  Pass a, b;

 private:
  host::HeadlessHost& inner_;
  uint32_t k_, m_;
  int phase_ = 0;
  host::HeadlessHost::Checkpoint checkpoint_;
  std::vector<const platform::PcKey*> held_;
};

// The whole replay's trace, to choose the frames.
std::vector<std::string> plainTrace(const std::string& recording) {
  host::HeadlessHost headless(scriptOf(recording));
  platform::MachineOptions mo;
  mo.consoleMirror = nullptr;
  platform::Machine machine(headless, mo);
  machine.files().setDirectory(test::dataDir());
  std::vector<std::string> trace;
  RunProgram(machine, [&trace](Game& g) {
    g.onFrameEnd = [&trace](const Sortie& so) { trace.push_back(TraceLine(so)); };
  });
  return trace;
}

TEST(PracticeTest, ARestoredFlightRunsOnAsItRanOn) {
  constexpr uint32_t kFrames = 36;  // long enough to run through a blast sequence to its menu
  int throughLoss = 0;
  for (const char* name : {"loss_and_menu", "weapons_on_targets", "keypad_and_speed"}) {
    const std::string recording = replayText(name);
    ASSERT_FALSE(recording.empty()) << name;
    const std::vector<std::string> trace = plainTrace(recording);
    // An ordinary frame, one inside a blast sequence and one just before a loss.
    std::vector<uint32_t> starts = {60};
    for (size_t n = 1; n < trace.size(); ++n) {
      if (test::traceField(trace[n], "blastSequence") == 1 &&
          test::traceField(trace[n - 1], "blastSequence") == 0) {
        const auto f = static_cast<uint32_t>(test::traceField(trace[n], "frame"));
        starts.push_back(f + 4);
        if (f > 3) starts.push_back(f - 3);
        break;
      }
    }
    const auto last = static_cast<uint32_t>(test::traceField(trace.back(), "frame"));
    for (uint32_t k : starts) {
      if (k + kFrames >= last) continue;
      SCOPED_TRACE(std::string(name) + " from frame " + std::to_string(k));
      host::HeadlessHost headless(scriptOf(recording));
      TwiceHost twice(headless, k, kFrames);
      platform::MachineOptions mo;
      mo.consoleMirror = nullptr;
      platform::Machine machine(twice, mo);
      machine.files().setDirectory(test::dataDir());
      RunProgram(machine, [&twice](Game& g) {
        g.onFrameEnd = [&twice](const Sortie& so) {
          twice.onTrace(TraceLine(so), so.game.machine.framesPresented());
        };
      });
      ASSERT_TRUE(twice.done());
      ASSERT_EQ(twice.a.trace.size(), kFrames);
      ASSERT_EQ(twice.b.trace.size(), twice.a.trace.size());
      for (size_t n = 0; n < twice.a.trace.size(); ++n)
        ASSERT_EQ(twice.a.trace[n], twice.b.trace[n]) << "trace line " << n;
      ASSERT_EQ(twice.a.pictures.size(), twice.b.pictures.size());
      for (size_t n = 0; n < twice.a.pictures.size(); ++n)
        EXPECT_TRUE(twice.a.pictures[n] == twice.b.pictures[n]) << "the picture of frame " << n;
      EXPECT_EQ(twice.a.endTick, twice.b.endTick);
      EXPECT_EQ(samplesOf(twice.a), samplesOf(twice.b));
      for (const auto& line : twice.a.trace)
        if (test::traceField(line, "crashStep") == 30) ++throughLoss;
    }
  }
  EXPECT_GE(throughLoss, 2) << "passes that ran a blast sequence to its loss message";
}

// A flight run headless on `script`, recorded, with its trace as kept.
struct KeptRun {
  std::vector<std::string> keptTrace;
  std::string recording;
  int waitsBegun = 0;
  std::vector<std::string> flown;  // every frame's line as it was flown, rewound ones too
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A text output in memory, cut and read back as a run's file is.
host::KeptText::Output keptIn(std::ostringstream& os) {
  return {[&os](uint64_t bytes) {
            std::string s = os.str();
            s.resize(bytes);
            os.str(s);
            os.seekp(0, std::ios::end);
            return true;
          },
          [&os](uint64_t from, uint64_t to, std::string& out) {
            out = os.str().substr(from, to - from);
            return true;
          }};
}

KeptRun runKept(const std::string& script, const std::string& savePath = {},
                const std::string& dataDir = test::dataDir()) {
  KeptRun run;
  host::HeadlessHost headless(scriptOf(script));
  std::ostringstream recording, trace;
  host::Recorder recorder(headless, recording, keptIn(recording));
  host::KeptText kept(trace, keptIn(trace));
  {
    platform::MachineOptions mo;
    mo.consoleMirror = nullptr;
    platform::Machine machine(recorder, mo);
    machine.files().setDirectory(dataDir);
    RunProgram(machine, [&](Game& g) {
      g.quickSavePath = savePath;
      g.programVersion = "test";
      g.onFrameEnd = [&](const Sortie& so) {
        const std::string line = TraceLine(so);
        run.flown.push_back(line);
        kept.write(line + "\n");
        kept.frameEnds(so.game.machine.framesPresented());
      };
      g.onFlightChange = [&kept](FlightChange change, uint32_t n) {
        if (change == FlightChange::Rewound) kept.rewound(n);
        if (change == FlightChange::Saved) kept.saved(n);
        if (change == FlightChange::Loaded) kept.loaded(n);
      };
    });
    run.waitsBegun = machine.inputWaitsBegun();
  }
  run.keptTrace = linesOf(trace.str());
  run.recording = recording.str();
  EXPECT_EQ(run.recording.size(), recorder.keptBytes());
  return run;
}

std::vector<long> framesOf(const std::vector<std::string>& trace) {
  std::vector<long> frames;
  for (const auto& line : trace) frames.push_back(test::traceField(line, "frame"));
  return frames;
}

TEST(PracticeTest, RewindsAndLoadsKeepTheFlightAsKeptAndItsRecordingReplaysToIt) {
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"a rewind",
       "on-wait key Space\nframe 60\npointer 200 120\nframe 100\nrewind 30\n"
       "frame 90\npointer 150 100\nframe 130\nclose\n"},
      {"rewinds while keys are held",
       "on-wait key Space\nframe 55\npress KP6\nframe 80\n"
       "rewind 10\nframe 75\nrelease KP6\npress Equals\n"
       "frame 90\nrewind 20\nframe 100\nclose\n"},
      {"a save and a load",
       "on-wait key Space\nframe 60\nsave\nframe 61\npointer 100 60\n"
       "frame 120\nload\nframe 70\npointer 250 150\nframe 110\nclose\n"},
      {"a rewind after a load, back to the frame loaded",
       "on-wait key Space\nframe 60\nsave\nframe 100\nload\nframe 65\npointer 30 40\n"
       "frame 90\nrewind 50\nframe 70\nclose\n"},
      {"a rewind past the save, then the load",
       "on-wait key Space\nframe 70\nsave\n"
       "frame 90\nrewind 40\nframe 60\npointer 20 20\n"
       "frame 80\nload\nframe 100\nclose\n"},
      {"a save taken back past twice, then loaded",
       "on-wait key Space\nframe 70\nsave\nframe 90\nrewind 10\nframe 85\nrewind 20\n"
       "frame 75\npointer 60 90\nframe 76\nrewind 16\nframe 70\nload\nframe 100\nclose\n"},
      {"Backspace held",
       "on-wait key Space\nframe 60\npointer 120 80\nframe 90\n"
       "press Backspace\nframe 91\nframe 92\nframe 93\nframe 94\n"
       "release Backspace\nframe 100\npointer 200 30\nframe 120\nclose\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeptRun run = runKept(c.script);
    ASSERT_FALSE(run.keptTrace.empty());
    // The kept trace counts its frames without a gap or a repeat.
    const std::vector<long> frames = framesOf(run.keptTrace);
    for (size_t n = 1; n < frames.size(); ++n) ASSERT_EQ(frames[n], frames[n - 1] + 1) << n;
    EXPECT_LT(run.keptTrace.size(), run.flown.size()) << "frames were undone";
    EXPECT_EQ(run.recording.find("Backspace"), std::string::npos) << run.recording;
    EXPECT_EQ(plainTrace(run.recording), run.keptTrace);
  }
}

// An output that cannot be cut (a pipe, a device) keeps what was undone; the text as kept says so
// once, however many rewinds and loads follow.
TEST(PracticeTest, AnOutputThatCannotBeCutSaysSoOnce) {
  std::ostringstream out;
  host::KeptText kept(out, {}, "zephraxon: the trace cannot be cut short");
  testing::internal::CaptureStderr();
  for (uint32_t frame = 1; frame <= 10; ++frame) {
    kept.write("frame " + std::to_string(frame) + "\n");
    kept.frameEnds(frame);
  }
  kept.saved(0);
  const uint64_t atSave = kept.size();
  EXPECT_FALSE(kept.rewound(5));
  kept.write("frame 6 again\n");
  kept.frameEnds(6);
  EXPECT_FALSE(kept.rewound(3));
  EXPECT_FALSE(kept.loaded(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zephraxon: the trace cannot be cut short\n");
  // The text as kept is the save's again, though the output still holds all that was written.
  EXPECT_EQ(kept.size(), atSave);
  EXPECT_GT(out.str().size(), atSave);
}

TEST(PracticeTest, AFlightRewoundToAFrameIsThatFrameAndPlaysOnAsIt) {
  // Rewound from frame 100 to 70, the flight is frame 70 as first flown; with the same input
  // after it, it flies the same frames again. (The time of day goes on with the clock, so both
  // runs are given the same one at every reading.)
  std::string steer;
  for (int n = 0; n < 400; ++n) steer += "time 4320000\n";
  steer += "on-wait key Space\nframe 60\npointer 200 120\nframe 72\nbuttons left\n";
  const KeptRun plain = runKept(steer + "frame 110\nclose\n");
  const KeptRun rewound =
      runKept(steer + "frame 100\nrewind 30\nframe 72\nbuttons left\nframe 110\nclose\n");
  ASSERT_EQ(rewound.keptTrace.size(), plain.keptTrace.size());
  for (size_t n = 0; n < plain.keptTrace.size(); ++n)
    ASSERT_EQ(rewound.keptTrace[n], plain.keptTrace[n]) << "line " << n;
  EXPECT_GT(rewound.flown.size(), plain.flown.size());
}

TEST(PracticeTest, ARewindDuringTheBlastSequenceUndoesTheLoss) {
  // Left standing after the take-off, the helicopter is lost to the barrage; rewound from inside
  // the blast sequence, before its message, it is not lost and no menu is shown.
  const std::string base = "on-wait key Space\n";
  const std::vector<std::string> lost = plainTrace(base + "frame 200\nclose\n");
  long blastFrame = -1;
  for (const auto& line : lost)
    if (test::traceField(line, "blastSequence") == 1) {
      blastFrame = test::traceField(line, "frame");
      break;
    }
  ASSERT_GT(blastFrame, 0) << "the helicopter was not lost";
  const long during = blastFrame + 10;
  const KeptRun rewound = runKept(base + "frame " + std::to_string(during) + "\nrewind 40\n" +
                                  "frame " + std::to_string(during - 38) + "\nclose\n");
  ASSERT_FALSE(rewound.keptTrace.empty());
  for (const auto& line : rewound.keptTrace) {
    EXPECT_EQ(test::traceField(line, "heliLost"), 0) << line;
    EXPECT_EQ(test::traceField(line, "blastSequence"), 0) << line;
  }
  const KeptRun straight = runKept(base + "frame " + std::to_string(during - 38) + "\nclose\n");
  EXPECT_EQ(rewound.waitsBegun, straight.waitsBegun) << "a menu was shown";
}

TEST(PracticeTest, AQuickSaveFileLoadsOnlyIntoTheSameProgramWithTheSameData) {
  const std::string dir = test::tempDir("quick_save");
  const std::string path = dir + "/state/zephraxon/quick-save";
  const std::string fly = "on-wait key Space\nframe 60\npointer 200 120\n";
  // A run saves at frame 80; a later run loads it at frame 100 and flies on from frame 80.
  const KeptRun first = runKept(fly + "frame 80\nsave\nframe 90\nclose\n", path);
  const std::string saved = test::readFile(path);
  ASSERT_FALSE(saved.empty()) << "no save written";
  const std::string second = fly + "frame 100\nload\nframe 85\nclose\n";
  const KeptRun loaded = runKept(second, path);
  ASSERT_GE(loaded.keptTrace.size(), 84u);
  EXPECT_EQ(test::traceField(loaded.keptTrace.back(), "frame"), 84);
  EXPECT_EQ(loaded.keptTrace[80], first.keptTrace[80]) << "frame 81 flown from the save";

  // Refused: the flight goes on as if nothing had been asked.
  const KeptRun unasked = runKept(fly + "frame 120\nclose\n");
  const auto refusedLike = [&](const std::string& text, const std::string& data, const char* what) {
    test::writeFile(path, text);
    const KeptRun run = runKept(fly + "frame 100\nload\nframe 120\nclose\n", path, data);
    if (data == test::dataDir()) {
      EXPECT_EQ(run.keptTrace, unasked.keptTrace) << what;
    } else {
      EXPECT_EQ(run.keptTrace.size(), unasked.keptTrace.size()) << what;
    }
    EXPECT_EQ(run.keptTrace.size(), run.flown.size()) << what << ": nothing was undone";
  };
  std::string damaged = saved;
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == '0' ? '1' : '0';
  refusedLike(damaged, test::dataDir(), "a damaged save");
  std::string otherVersion = saved;
  otherVersion.replace(otherVersion.find("program test"), 12, "program tesu");
  refusedLike(otherVersion, test::dataDir(), "a save of another version");
  refusedLike(saved.substr(0, saved.size() / 3), test::dataDir(), "a save cut short");
  // Other data: the same files but the read-me, which the flight does not read.
  const std::string otherData = test::copyOfData("quick_save_data");
  test::writeFile(otherData + "/read.me", "another read-me\r\n");
  refusedLike(saved, otherData, "a save made with other data");
}

// The save's check of the data covers the game's own files as the game finds them, and nothing
// else of the directory: a trace written there as the flight goes, or a player's file, does not
// make a save "of other data"; a name in other capitals is the same file to the game.
TEST(PracticeTest, TheDataCheckIsOfTheGamesFilesOnly) {
  namespace fs = std::filesystem;
  const std::string dir = test::copyOfData("data_check");
  const uint64_t check = dataFilesCheck(dir);
  test::writeFile(dir + "/flight.trace", "{\"frame\":1}\n");
  fs::create_directory(dir + "/screenshots");
  EXPECT_EQ(dataFilesCheck(dir), check) << "other files beside the data";
  fs::rename(dir + "/cop1.vcx", dir + "/COP1.VCX");
  EXPECT_EQ(dataFilesCheck(dir), check) << "a data file in capitals";
  test::writeFile(dir + "/tt5.pal", test::readFile(dir + "/tt5.pal") + "x");
  EXPECT_NE(dataFilesCheck(dir), check) << "a data file changed";
  const uint64_t changed = dataFilesCheck(dir);
  fs::remove(dir + "/orb6.vcx");
  EXPECT_NE(dataFilesCheck(dir), changed) << "a data file gone";
}

}  // namespace
}  // namespace zx
