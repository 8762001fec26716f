// The blast sequence: its pictures, its depth run and its place; the loss message when several
// causes come together; and the new take-off after a loss.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/hazards.h"
#include "screens/menu.h"
#include "sortie/sortie_loop.h"
#include "support/game_run.h"
#include "support/mini_data.h"
#include "support/object_rig.h"

namespace zx::test {
namespace {

// Explosion frames in colours the mini terrain (colours 1 to 250) never uses.
struct BlastFrame {
  const char* name;
  uint8_t colour;
};
constexpr BlastFrame kBlastFrames[] = {
    {"orb12ex1.vcx", 251}, {"orb12ex2.vcx", 252}, {"orb12ex3.vcx", 253}, {"orb12ex4.vcx", 254},
    {"orb12ex5.vcx", 250}, {"orb12cb1.vcx", 249}, {"orb12cb2.vcx", 248}, {"orblowup.vcx", 247}};

uint8_t colourOf(const std::string& name) {
  for (const BlastFrame& f : kBlastFrames)
    if (name == f.name) return f.colour;
  return 0;
}

void writeBlastFrames(ObjectRig& rig) {
  for (const BlastFrame& f : kBlastFrames) rig.picture(f.name, 32, 32, f.colour);
}

TEST(BlastSequenceTest, PictureFollowsTheStep) {
  ObjectRig rig("blast_pictures");
  writeBlastFrames(rig);
  struct Case {
    int16_t step;
    const char* picture;
  };
  const Case cases[] = {{1, "orb12ex1.vcx"},  {5, "orb12ex5.vcx"},  {6, "orb12cb1.vcx"},
                        {9, "orb12cb1.vcx"},  {10, "orb12cb2.vcx"}, {14, "orb12cb2.vcx"},
                        {15, "orblowup.vcx"}, {20, "orblowup.vcx"}, {21, "orb12ex4.vcx"},
                        {30, "orb12ex4.vcx"}};
  rig.so.enemy.depth = 1;
  rig.so.enemy.offset = 320 * 50 + 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step);
    rig.clearFrame();
    rig.so.crashScale = 1;
    DrawBlastSequence(rig.so, c.step);
    EXPECT_FALSE(rig.drawn(colourOf(c.picture)).empty()) << c.picture;
    if (c.step == 21) {
      EXPECT_TRUE(rig.drawn(colourOf("orblowup.vcx")).empty());
    }
  }
}

TEST(BlastSequenceTest, PlacedAtTheHelicopterOnlyWhenItIsLost) {
  ObjectRig rig("blast_place");
  writeBlastFrames(rig);
  Sortie& so = rig.so;
  so.enemy.depth = 4;  // 32 / 4: an 8 x 8 picture
  rig.heliBox(60, 80, 120, 140);
  struct Case {
    uint8_t heliLost;
    int16_t step;
    uint16_t offsetAfter;  // enemyOffset after the call
  };
  const uint16_t enemy = 320 * 30 + 200;
  const Case cases[] = {
      {0, 2, enemy}, {0, 3, enemy}, {1, 2, 320 * 60 + 120}, {1, 3, 320 * 60 + 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heliLost " << int{c.heliLost} << " step " << c.step);
    rig.clearFrame();
    so.enemy.offset = enemy;
    rig.game.heliLost = c.heliLost;
    DrawBlastSequence(so, c.step);
    EXPECT_EQ(so.enemy.offset, c.offsetAfter);
    // Bands go down from one row below the origin, and the picture sinks one row per step.
    const DrawnBox b = rig.drawn(colourOf(c.step == 2 ? "orb12ex2.vcx" : "orb12ex3.vcx"));
    EXPECT_EQ(b.top, c.offsetAfter / 320 + c.step + 1);
    EXPECT_EQ(b.left, c.offsetAfter % 320 + 1);
    EXPECT_EQ(b.width(), 8);
    EXPECT_EQ(b.height(), 8);
  }
}

// Runs the game loop itself through a whole blast sequence after a loss with enemyDepth 2.
TEST(BlastSequenceTest, DepthRunWithEnemyDepthTwoEndsAtOne) {
  ObjectRig rig("blast_depth", "on-wait key P\n");
  rig.miniData();
  writeBlastFrames(rig);
  Sortie& so = rig.so;
  StartSortie(so);
  so.helicopter.takeoffPhase = 0;
  so.helicopter.lastOffset =
      320 * 100 + 150;  // the helicopter's box: rows 100 on, left of column 150
  so.enemy.depth = 2;
  so.enemy.depthBias = 0;
  rig.game.heliLost = 1;
  so.blastSequence = 1;

  // The blast's depth step in frames 1 to 30: at the enemy's step, receding to d + 6, back to
  // d + 3, then growing by one per step down to 1 (0 raised to 1) and kept to the end.
  const int expected[30] = {2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 8, 7,
                            6, 5, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int frame = 1; frame <= 30; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    ASSERT_EQ(so.crashStep, frame);
    ASSERT_TRUE(RunFrame(so));
    EXPECT_EQ(so.crashScale, expected[frame - 1]);
    // The picture on the screen is drawn at that step.
    const uint8_t colour = colourOf(frame <= 5    ? "orb12ex" + std::to_string(frame) + ".vcx"
                                    : frame <= 9  ? "orb12cb1.vcx"
                                    : frame <= 14 ? "orb12cb2.vcx"
                                    : frame <= 20 ? "orblowup.vcx"
                                                  : "orb12ex4.vcx");
    int widest = 0;
    for (int row = 0; row < 200; ++row) {
      int n = 0;
      for (int col = 0; col < 320; ++col)
        n += rig.machine.video().bytes[static_cast<size_t>(row * 320 + col)] == colour;
      widest = std::max(widest, n);
    }
    EXPECT_EQ(widest, 32 / expected[frame - 1]);
  }
  // After the 30th step: the flight restarts and the next wave comes.
  EXPECT_EQ(so.blastSequence, 0);
  EXPECT_EQ(so.crashStep, 1);
  EXPECT_EQ(so.enemy.depthBias, 0);
  EXPECT_EQ(so.enemy.wave, 2);
  EXPECT_EQ(rig.game.heliLost, 0);
  EXPECT_EQ(so.helicopter.takeoffPhase, 1);
  EXPECT_EQ(so.helicopter.takeoffZoom, 25);
  EXPECT_EQ(so.helicopter.scale, 8);
  EndSortie(so);
}

// The wave advances when a blast sequence ends, after a loss (through the menu) or after a hit
// on the enemy, and the eighth wave is followed by the first.
TEST(BlastSequenceTest, TheWaveAdvancesAfterEachSequenceAndEightIsFollowedByOne) {
  struct Case {
    const char* name;
    uint8_t wave;
    bool lost;  // the helicopter was lost (else the enemy was hit)
    uint8_t next;
  };
  const Case cases[] = {{"wave_1_lost", 1, true, 2},
                        {"wave_7_hit", 7, false, 8},
                        {"wave_8_lost", 8, true, 1},
                        {"wave_8_hit", 8, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectRig rig(c.name, "on-wait key P\n");
    rig.miniData();
    writeBlastFrames(rig);
    Sortie& so = rig.so;
    StartSortie(so);
    so.helicopter.takeoffPhase = 0;
    so.helicopter.lastOffset = 320 * 100 + 150;
    so.enemy.wave = c.wave;
    rig.game.heliLost = c.lost ? 1 : 0;
    so.blastSequence = 1;
    for (int frame = 1; frame <= 30; ++frame) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      ASSERT_EQ(so.enemy.wave, c.wave);
      ASSERT_TRUE(RunFrame(so));
    }
    EXPECT_EQ(so.blastSequence, 0);
    EXPECT_EQ(so.enemy.wave, c.next);
    EXPECT_EQ(so.helicopter.takeoffPhase, c.lost ? 1 : 0) << "only a loss restarts the flight";
    EndSortie(so);
  }
}

// --- two causes in one frame ---

struct TwoCauses {
  const char* name;
  bool missile, flak, collision, artillery;
  const char* message;
};

TEST(BlastSequenceTest, LaterCauseInTheTableNamesALossWithTwoCauses) {
  const TwoCauses cases[] = {
      {"puff and collision", false, false, true, true, "Taken out by artillery fire"},
      {"puff and burst", false, true, false, true, "Taken out by artillery fire"},
      {"missile and burst", true, true, false, false, "Creamed by anti-aircraft fire"},
      {"burst and collision", false, true, true, false, "Demolished in a mid air collision"},
      {"missile and puff", true, false, false, true, "Taken out by artillery fire"},
  };
  std::string answers;
  for (size_t k = 0; k < std::size(cases); ++k) answers += "on-wait key P\n";
  ObjectRig rig("two_causes", answers);
  rig.picture("clouds.vcx", 40, 40, 11);
  rig.picture("orb1.vcx", 40, 40, 12);
  rig.picture("grnd2air.vcx", 32, 32, 13);
  rig.picture("HELP1.VCX", 320, 200, 30);
  Sortie& so = rig.so;
  Game& game = rig.game;
  so.weapons.missileNegX = -150;
  so.weapons.missileNegY = -100;
  for (const TwoCauses& c : cases) {
    SCOPED_TRACE(c.name);
    rig.clearLoss();
    // A box holding every test point of these calls.
    rig.heliBox(1, 400, 1, 319);
    // The hazards in the order of one frame: ground-to-air, artillery, flak.
    if (c.missile) DrawGroundToAir(so, 4, 1000);
    if (c.collision) {
      game.heliLost = 1;  // as the enemy craft sets them
      so.lostTo.collision = 1;
    }
    if (c.artillery) {
      so.artilleryLive = 1;
      DrawClouds(so, 20, 100, 50);
      so.artilleryLive = 0;
    }
    if (c.flak) {
      so.flakStep = 9;
      FireFlak(so);
    }
    EXPECT_EQ(game.heliLost, 1);
    EXPECT_EQ(so.lostTo.missile, c.missile ? 1 : 0);
    EXPECT_EQ(so.lostTo.flak, c.flak ? 1 : 0);
    EXPECT_EQ(so.lostTo.collision, c.collision ? 1 : 0);
    EXPECT_EQ(so.lostTo.artillery, c.artillery ? 1 : 0);

    ShowLossMessage(so.game, so.lostTo);
    EXPECT_EQ(game.lossMessage, c.message);
    EXPECT_EQ(so.lostTo.missile + so.lostTo.flak + so.lostTo.collision + so.lostTo.artillery, 0)
        << "the causes are cleared after the message";
  }
}

// --- the take-off after a restart (the whole program, headless) ---

TEST(BlastSequenceTest, TakeoffAfterARestartLastsTwoFramesWithoutTheTitle) {
  // A large helicopter held where the ground-to-air missile's test point sweeps past it: its box
  // spans rows 99 to 115 and columns 64 to 80, and the missile's corner runs along rows 100 to
  // 110 ten columns per frame, so the helicopter is lost inside the launcher's window.
  const std::string dir = tempDir("restart_e2e");
  MiniDataOptions data;
  data.heliWidth = 128;
  data.heliHeight = 128;
  writeMiniData(dir, data);
  std::string script =
      "on-wait key Enter\n"  // the title picture after the first take-off
      "on-wait key P\n";     // the loss menu: play again
  for (int frame = 1; frame <= 170; frame += 5)
    script += "frame " + std::to_string(frame) + "\npointer 0 120\n";
  script += "frame 170\nclose\n";
  int waitsBegun = -1;
  RunOptions options;
  options.dataDir = dir;
  options.script = script;
  options.inspect = [&waitsBegun](const Game& g) { waitsBegun = g.machine.inputWaitsBegun(); };
  const RunResult run = runGame(options);
  ASSERT_GE(run.trace.size(), 169u);

  // The frame in which the blast sequence ended and the flight restarted.
  size_t restart = 0;
  for (size_t k = 1; k < run.trace.size(); ++k) {
    if (traceField(run.trace[k - 1], "blastSequence") == 1 &&
        traceField(run.trace[k], "blastSequence") == 0) {
      restart = k;
      break;
    }
  }
  ASSERT_GT(restart, 0u) << "the helicopter was never lost";
  ASSERT_LT(restart + 3, run.trace.size());
  const std::string& atRestart = run.trace[restart];
  EXPECT_EQ(traceField(atRestart, "heliLost"), 0);
  EXPECT_EQ(traceField(atRestart, "crashStep"), 1);
  EXPECT_EQ(traceField(atRestart, "takeoffPhase"), 1);
  EXPECT_EQ(traceField(atRestart, "takeoffZoom"), 25);
  EXPECT_EQ(traceField(atRestart, "takeoffClimbing"), 1);
  EXPECT_GT(traceField(atRestart, "frameCounter"), 5);
  // Two take-off frames: the zoom grows 25 to 26, then to 27, and the take-off ends.
  EXPECT_EQ(traceField(run.trace[restart + 1], "takeoffPhase"), 1);
  EXPECT_EQ(traceField(run.trace[restart + 1], "takeoffZoom"), 26);
  EXPECT_EQ(traceField(run.trace[restart + 2], "takeoffPhase"), 0);
  EXPECT_EQ(traceField(run.trace[restart + 2], "heliScale"), 8);
  // The flight goes on to the scripted close, and only the title and the loss menu waited for a
  // key: the title picture was not shown again.
  EXPECT_GE(run.trace.size(), 169u);
  EXPECT_EQ(traceField(run.trace.back(), "takeoffPhase"), 0);
  EXPECT_EQ(waitsBegun, 2);
}

}  // namespace
}  // namespace zx::test
