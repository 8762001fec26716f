// The program from entry to exit: start-up, the stops, the read-me, the ends, repeatability.
#include <gtest/gtest.h>

#include <cstdint>

#include <vector>

#include <cstdlib>

#include <cstring>

#include <filesystem>

#include "game/game.h"
#include "support/game_run.h"
#include "support/mini_data.h"

namespace zx::test {
namespace {

// Each test names a data directory of its own, so it can remove or damage files there without
// disturbing another test.
std::string miniDir(const std::string& name) {
  return writeMiniData(tempDir(name));
}

TEST(Program, QuitPrintsTheReadMeInThreeColours) {
  RunOptions o;
  o.dataDir = miniDir("readme");
  // The title picture, then Esc in flight opens the menu, Q quits, a key ends the read-me.
  o.script =
      "on-wait key Space\non-wait key Q\non-wait key Space\n"
      "frame 60\npress Escape\nframe 61\nrelease Escape\n";
  std::vector<uint8_t> colours;
  // Runs inside runGame, where the Game can still be looked at. A row counts when its first cell
  // is 'r', the first letter of "read me line", so other rows add no colour.
  o.inspect = [&](const Game& g) {
    const auto& text = g.machine.text();
    for (int r = 0; r < platform::kTextRows; ++r)
      if (text.cell(0, r).ch == 'r') colours.push_back(text.cell(0, r).colour);
  };
  RunResult r = runGame(o);
  EXPECT_EQ(r.exitCode, 0);
  std::string expected;
  for (int n = 1; n <= 20; ++n) expected += "read me line " + std::to_string(n) + "\n";
  EXPECT_EQ(r.console, expected);
  ASSERT_EQ(colours.size(), 20u);
  for (size_t n = 0; n < 20; ++n) EXPECT_EQ(colours[n], n < 3 ? 9 : n < 17 ? 10 : 4) << n + 1;
}

TEST(Program, MissingPictureStopsWithItsMessageAfterAKey) {
  std::string dir = miniDir("nomade");
  std::filesystem::remove(dir + "/made.vcx");
  RunOptions o;
  o.dataDir = dir;
  // The single key answers the wait that follows the message.
  o.script = "on-wait key Space\n";
  RunResult r = runGame(o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.console, "Cannot find a file\n");
}

TEST(Program, ShortHeaderIsAFatalReadErrorAfterTheExitChain) {
  std::string dir = miniDir("shortheader");
  // One byte is too short for the picture's header, so the file opens but the read fails.
  writeFile(dir + "/orbc62.vcx", "\x40");
  RunOptions o;
  o.dataDir = dir;
  // Both start false, so the test also fails if the inspection is never called.
  bool timerRestored = false, handlerRemoved = false;
  o.inspect = [&](const Game& g) {
    timerRestored = g.timer.standardRateRestored();
    handlerRemoved = g.keyboard.handlerRemoved();
  };
  RunResult r = runGame(o);
  EXPECT_EQ(r.exitCode, 100);
  // Only the fixed beginning is looked for, since more text follows "at ".
  EXPECT_NE(r.console.find("Runtime error 100 at "), std::string::npos) << r.console;
  EXPECT_TRUE(timerRestored);
  EXPECT_TRUE(handlerRemoved);
}

TEST(Program, ClosingTheWindowRunsTheExitChain) {
  RunOptions o;
  o.dataDir = miniDir("close");
  o.script = "frame 10\nclose\n";
  bool timerRestored = false;
  o.inspect = [&](const Game& g) { timerRestored = g.timer.standardRateRestored(); };
  RunResult r = runGame(o);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(timerRestored);
}

TEST(Program, ScriptThatRunsOutWhileWaitingEndsLikeAClose) {
  RunOptions o;
  o.dataDir = miniDir("runout");
  o.script = "";  // nothing answers the title picture's wait
  RunResult r = runGame(o);
  // A script with nothing left ends the run with the same code as the close in the test above.
  EXPECT_EQ(r.exitCode, 0);
  // The title picture waits inside the 48th frame, the last of the first take-off.
  EXPECT_EQ(r.trace.size(), 47u);
}

TEST(Program, HeadlessRunsAreRepeatable) {
  std::string dir = miniDir("repeat");
  RunOptions o;
  o.dataDir = dir;
  o.script = "on-wait key Space\nframe 50\npointer 30 120\nbuttons right\nframe 70\nclose\n";
  // The number before the colon is the frame. Frame 65 lies after the pointer and button input of
  // frame 50 and before the close at frame 70, so the picture can show what the input did.
  o.screenshots = {"65:" + dir + "/a.png"};
  RunResult first = runGame(o);
  const std::string a = readFile(dir + "/a.png");
  // Only the target changes, so the second run leaves the first picture alone and differs in
  // nothing else.
  o.screenshots = {"65:" + dir + "/b.png"};
  RunResult second = runGame(o);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.console, second.console);
  // Two empty pictures would compare equal as well.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, readFile(dir + "/b.png"));
}

TEST(ZoneFile, RejectionsHaveTheirMessagesAndExitCodes) {
  // The bells go to the speaker; the console shows the messages.
  struct Case {
    // Also ends the name of the case's data directory, so it has to be unique.
    const char* name;
    // The zeros are added by count, because a string built from a plain literal would stop at the
    // first one.
    std::string bytes;
    bool missing;
    int exitCode;
    // Only the beginning of the output is compared. An empty text matches anything, so "short"
    // checks the exit code alone.
    std::string console;
  } cases[] = {
      {"wrongletter", std::string("d") + std::string(200, '\0'), false, 1, "Wrong Zone File"},
      {"missing", "", true, 1, "tt8.zon Wrong Zone file (*.ZON)"},
      {"empty", "", false, 100, "Runtime error 100 at "},
      {"short", "D" + std::string(50, '\0'), false, 0, ""},
  };
  for (const Case& c : cases) {
    std::string dir = miniDir(std::string("zone_") + c.name);
    if (c.missing)
      std::filesystem::remove(dir + "/tt8.zon");
    else
      writeFile(dir + "/tt8.zon", c.bytes);
    RunOptions o;
    o.dataDir = dir;
    // A file that is accepted lets the game run on to frame 50 and close with 0, as "short" does:
    // the letter D is enough even with only 50 bytes after it.
    o.script = "on-wait key Space\nframe 50\nclose\n";
    RunResult r = runGame(o);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(r.console.substr(0, c.console.size()), c.console) << c.name << ": " << r.console;
  }
}

TEST(ZoneFile, TheStopsBellSoundsToItsEndInTheWav) {
  std::string dir = miniDir("zone_bell");
  writeFile(dir + "/tt8.zon", std::string("d") + std::string(200, '\0'));
  RunOptions o;
  o.dataDir = dir;
  o.script = "on-wait key Space\nframe 50\nclose\n";
  o.wavPath = dir + "/out.wav";
  const RunResult r = runGame(o);
  ASSERT_EQ(r.exitCode, 1);
  const std::string wav = readFile(o.wavPath);
  ASSERT_GT(wav.size(), 44u);
  // The samples of 16 bits start after the 44 bytes of the WAV header.
  std::vector<int16_t> samples((wav.size() - 44) / 2);
  std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
  // The last sound of the run is the bell: 120 ms, all of it in the file.
  size_t end = samples.size();
  while (end > 0 && std::abs(samples[end - 1]) < 100) --end;
  ASSERT_GT(end, 0u);
  // Walks back from the last loud sample until 480 quiet ones in a row, 10 ms at 48000 a second. A
  // loud sample starts the count again, so the short quiet stretches within the tone do not end
  // it.
  size_t begin = end;
  size_t quiet = 0;
  while (begin > 0 && quiet < 480) {  // a 10 ms gap ends the sound
    --begin;
    quiet = std::abs(samples[begin]) < 100 ? quiet + 1 : 0;
  }
  // The walk has also passed the quiet samples before the bell, so they are taken off: a bell of
  // 5760 samples gives 6240 - 480 = 5760, which is 120 ms.
  const double ms = (end - begin - quiet) * 1000.0 / 48000;
  // 10 ms either way leaves room for the threshold of 100, which cuts off faint samples at both
  // ends.
  EXPECT_GT(ms, 110.0);
  EXPECT_LT(ms, 130.0);
}

}  // namespace
}  // namespace zx::test
