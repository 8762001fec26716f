// The menu: its drawing in video memory (background, frame band, the three passes of each line,
// the loss line only after a loss), its keys, and the order of the loss messages.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "support/game_run.h"
#include "support/mini_data.h"
#include "support/object_rig.h"

namespace zx {
namespace {

// One program run's machine and globals, answering its waits for typed input with `onWait`
// (script events such as "key P"), in the directory of the mini data set.
class MenuTest : public ::testing::Test {
 protected:
  Game& start(const std::vector<std::string>& onWait) {
    rig_ = std::make_unique<test::ObjectRig>("menu", test::onWaitScript(onWait));
    rig_->miniData();
    // In flight: the handler is installed, so the menu must remove it to read keys.
    rig_->game.keyboard.install();
    return rig_->game;
  }

  uint8_t pixel(int x, int y) const { return rig_->machine.video().bytes[size_t(y) * 320 + x]; }

  struct Box {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, count = 0;
  };
  // Where pixels of one colour lie within a rectangle (inclusive).
  Box boxOf(uint8_t colour, int x0, int y0, int x1, int y1) const {
    Box b;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (pixel(x, y) == colour) {
          b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
          b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
          ++b.count;
        }
    return b;
  }

  // A text drawn three times, one pixel further right and down per pass, in colours c, c + step
  // and c + 2 step, with its top-left corner at (x + 1, y + 1) for the first pass: each pass
  // shows at its own place, since a later pass never covers the top row or the left column of
  // an earlier one.
  void expectThreePasses(const char* what, uint8_t colour, int step, int x, int y, int x1, int y1) {
    SCOPED_TRACE(what);
    const Box first = boxOf(colour, x, y, x1, y1);
    ASSERT_GT(first.count, 0);
    EXPECT_GE(first.minX, x + 1);
    EXPECT_LE(first.minX, x + 4);
    EXPECT_GE(first.minY, y + 1);
    EXPECT_LE(first.minY, y + 4);
    for (int pass = 2; pass <= 3; ++pass) {
      const Box b = boxOf(static_cast<uint8_t>(colour + step * (pass - 1)), x, y, x1, y1);
      ASSERT_GT(b.count, 0) << "pass " << pass;
      EXPECT_EQ(b.minX, first.minX + pass - 1) << "pass " << pass;
      EXPECT_EQ(b.minY, first.minY + pass - 1) << "pass " << pass;
    }
  }

  std::unique_ptr<test::ObjectRig> rig_;
};

// The colour of the frame band d pixels in from the screen edge: the outer loop's outlines at
// 1 to 10 in colours 240 down to 231, the inner loop's at 11 to 20 in 232 up to 241.
uint8_t bandColour(int d) {
  if (d >= 1 && d <= 10) return static_cast<uint8_t>(241 - d);
  if (d >= 11 && d <= 20) return static_cast<uint8_t>(221 + d);
  return 100;
}

TEST_F(MenuTest, DrawsTheBackgroundAndTheFrameBand) {
  Game& g = start({"key P"});
  ShowMenu(g, "");
  for (int d = 0; d <= 22; ++d) {
    SCOPED_TRACE("d = " + std::to_string(d));
    EXPECT_EQ(pixel(160, d), bandColour(d));
    EXPECT_EQ(pixel(160, 199 - d), bandColour(d));
    EXPECT_EQ(pixel(d, 100), bandColour(d));
    EXPECT_EQ(pixel(319 - d, 100), bandColour(d));
  }
  EXPECT_EQ(pixel(280, 100), 100);
}

TEST_F(MenuTest, DrawsEachLineInThreePassesWithoutALossLineAfterEscape) {
  Game& g = start({"key P"});
  g.lossMessage = "Taken out by artillery fire";  // an earlier loss: not shown after Esc
  ShowMenu(g, g.lossMessage);
  expectThreePasses("title", 124, 4, 80, 40, 298, 78);
  const int rows[] = {80, 95, 110, 125};
  // The first letter of each choice, alone in its columns.
  for (int y : rows)
    expectThreePasses(("choice at " + std::to_string(y)).c_str(), 144, 4, 40, y, 54, y + 13);
  for (uint8_t c = 0; c <= 2; ++c) EXPECT_EQ(boxOf(c, 0, 0, 319, 199).count, 0) << int(c);
}

TEST_F(MenuTest, DrawsTheLossLineAfterALoss) {
  Game& g = start({"key P"});
  g.heliLost = 1;
  ShowMenu(g, "Demolished in a mid air collision");
  // Colours 256, 257 and 258 draw with the indices 0, 1 and 2.
  expectThreePasses("loss line", 0, 1, 20, 145, 298, 178);
  EXPECT_GT(boxOf(0, 0, 0, 319, 199).maxX, 120);  // a line of text, not a stray pixel
}

TEST_F(MenuTest, TheSoundLineNamesTheSwitchItOffers) {
  Game& g = start({"key P", "key P"});
  g.soundOn = 1;
  ShowMenu(g, "");
  const int offEnd = boxOf(152, 40, 81, 298, 94).maxX;
  g.soundOn = 0;
  ShowMenu(g, "");
  const int onEnd = boxOf(152, 40, 81, 298, 94).maxX;
  // "S    Turn Sound Off" ends further right than "S    Turn Sound On".
  EXPECT_GT(offEnd, onEnd);
  EXPECT_GT(onEnd, 120);
}

struct KeyCase {
  const char* what;
  std::vector<std::string> onWait;
  uint8_t soundBefore;
  int16_t result;
  uint8_t soundAfter;
  uint8_t quit;
  bool handlerInstalled;
  uint8_t lastKey;
  bool helpShown;
};

class MenuKeys : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, ChoosesAndLeavesTheStateItSays) {
  const KeyCase& c = GetParam();
  Game& g = start(c.onWait);
  g.soundOn = c.soundBefore;
  EXPECT_EQ(ShowMenu(g, ""), c.result);
  EXPECT_EQ(g.soundOn, c.soundAfter);
  EXPECT_EQ(g.quitRequested, c.quit);
  EXPECT_EQ(!g.keyboard.handlerRemoved(), c.handlerInstalled);
  EXPECT_EQ(rig_->machine.pointerCaptured(), c.handlerInstalled);
  EXPECT_EQ(g.keyboard.keys().lastKey, c.lastKey);
  // HELP1.VCX of the mini data is colour 30 all over.
  EXPECT_EQ(pixel(280, 100), c.helpShown ? 30 : 100);
  EXPECT_FALSE(rig_->machine.keyboard().keyWaiting());
}

const KeyCase kKeyCases[] = {
    // A key still held when the menu returns to play leaves its code in lastKey; a key let go
    // during
    // the menu reaches the installed handler as a release, which leaves lastKey at 1.
    {"PlayOn", {"press P"}, 1, 0, 1, 0, true, 'p', false},
    {"PlayOnWithTheKeyLetGo", {"key P"}, 1, 0, 1, 0, true, 1, false},
    {"UpperCasePlayOn", {"press LShift", "press P"}, 1, 0, 1, 0, true, 'P', false},
    {"SoundOff", {"press S"}, 1, 0, 0, 0, true, 's', false},
    {"SoundOn", {"press LShift", "press S"}, 0, 0, 1, 0, true, 'S', false},
    {"Quit", {"key Q"}, 1, 1, 1, 1, false, 'q', false},
    {"HelpThenPlayOn", {"key H", "key Space"}, 1, 0, 1, 0, true, 1, true},
    {"OtherKeysAreIgnored",
     {"key X", "key 1", "key Escape", "key Enter", "key F1", "key KP5", "key P"},
     1,
     0,
     1,
     0,
     true,
     1,
     false},
    {"UpActsAsH", {"key Up", "press Space"}, 1, 0, 1, 0, true, 1, true},
    {"DownActsAsP", {"press Down"}, 1, 0, 1, 0, true, 80, false},
    {"PageDownActsAsQ", {"key PageDown"}, 1, 1, 1, 1, false, 81, false},
    {"DeleteActsAsS", {"press Delete"}, 1, 0, 0, 0, true, 83, false},
};

std::string keyCaseName(const ::testing::TestParamInfo<KeyCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Choices, MenuKeys, ::testing::ValuesIn(kKeyCases), keyCaseName);

struct LossCase {
  const char* what;
  uint8_t missile, flak, collision, artillery;
  const char* message;
};

class LossMessages : public MenuTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LossMessages, TheLastCauseInTheTableNamesTheLoss) {
  const LossCase& c = GetParam();
  Game& g = start({"key P"});
  g.lossMessage = "an earlier loss";
  g.heliLost = 1;
  Sortie so(g);
  so.lostTo.missile = c.missile;
  so.lostTo.flak = c.flak;
  so.lostTo.collision = c.collision;
  so.lostTo.artillery = c.artillery;
  ShowLossMessage(so.game, so.lostTo);
  EXPECT_EQ(g.lossMessage, c.message);
  EXPECT_EQ(so.lostTo.missile | so.lostTo.flak | so.lostTo.collision | so.lostTo.artillery, 0);
  EXPECT_FALSE(g.keyboard.handlerRemoved());
}

const LossCase kLossCases[] = {
    {"NoCauseKeepsTheMessage", 0, 0, 0, 0, "an earlier loss"},
    {"Missile", 1, 0, 0, 0, "Toasted by a ground to air missle"},
    {"Flak", 0, 1, 0, 0, "Creamed by anti-aircraft fire"},
    {"Collision", 0, 0, 1, 0, "Demolished in a mid air collision"},
    {"Artillery", 0, 0, 0, 1, "Taken out by artillery fire"},
    {"ArtilleryAfterCollision", 0, 0, 1, 1, "Taken out by artillery fire"},
    {"FlakAfterMissile", 1, 1, 0, 0, "Creamed by anti-aircraft fire"},
    {"CollisionAfterFlak", 0, 1, 1, 0, "Demolished in a mid air collision"},
    {"AllFour", 1, 1, 1, 1, "Taken out by artillery fire"},
};

std::string lossCaseName(const ::testing::TestParamInfo<LossCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Causes, LossMessages, ::testing::ValuesIn(kLossCases), lossCaseName);

}  // namespace
}  // namespace zx
