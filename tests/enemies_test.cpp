// Enemy craft and tanks: the stretches of the flight, drift and depth changes, the box, the marker
// dot, the depth-match square and the collision.
#include "objects/enemies.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"
#include "support/object_rig.h"

namespace zx {
namespace {

using test::ObjectRig;

uint16_t at(int row, int col) {
  return static_cast<uint16_t>(320 * row + col);
}

constexpr uint8_t kOb5 = 21, kOrb13 = 22, kJet1 = 23, kOrb12 = 24, kOrb6 = 25, kTank = 26;

// Every enemy picture 32 x 32 in its own colour; a terrain of 2,000 rows, so the formation runs
// from row 100 to 900, the wave craft from 901 to 1,549 and the tanks from 1,650 on.
class EnemyTest : public ::testing::Test {
 protected:
  EnemyTest() : rig("enemies") {
    rig.sprite("ob5.vcx", 32, 32, kOb5);
    rig.sprite("orb13.vcx", 32, 32, kOrb13);
    rig.sprite("jet1.vcx", 32, 32, kJet1);
    rig.sprite("orb12.vcx", 32, 32, kOrb12);
    rig.sprite("orb6.vcx", 32, 32, kOrb6);
    rig.sprite("tank1.vcx", 32, 32, kTank);
    rig.sprite("craft16.vcx", 16, 16, 30);
    rig.sprite("tiny.vcx", 3, 3, 31);
    rig.so.terrain.height = 2000;
  }
  // A 16 x 16 craft at step 4 placed by the row and column terms alone: its 4 x 4 picture covers
  // rows y + 1 .. y + 4 and columns x + 1 .. x + 4.
  void plainPlacement() {
    Sortie& so = rig.so;
    so.frameCounter = 0;
    so.enemy.rowDrift = 0;
    so.enemy.colDrift = 0;
    so.enemy.depth = 4;
    so.enemy.depthBias = 0;
  }
  ObjectRig rig;
};

TEST_F(EnemyTest, EachStretchOfTheFlightDrawsItsCraft) {
  struct Case {
    int32_t row;
    bool wave, formation, tanks;
  };
  const Case cases[] = {
      {99, false, false, false},   {100, false, true, false},  {900, false, true, false},
      {901, true, false, false},   {1549, true, false, false}, {1550, false, false, false},
      {1649, false, false, false}, {1650, false, false, true}, {1999, false, false, true},
  };
  for (const auto& c : cases) {
    rig.clearFrame();
    rig.so.scrollRow = c.row;
    rig.so.enemy.wave = 1;
    RunEnemyWaves(rig.so);
    EXPECT_EQ(rig.count(kOb5) > 0, c.wave) << c.row;
    EXPECT_EQ(rig.count(kOrb6) > 0, c.formation) << c.row;
    EXPECT_EQ(rig.count(kTank) > 0, c.tanks) << c.row;
    EXPECT_EQ(rig.so.enemy.tankMode, 0) << c.row;
  }
}

TEST_F(EnemyTest, WaveTableChoosesTheCraftAndWave2MovesTwiceAsFast) {
  const uint8_t craft[] = {0, kOb5, kOrb13, kOb5, kJet1, kOrb12, kOrb13, kOrb6, kOrb12};
  for (uint8_t wave = 1; wave <= 8; ++wave) {
    rig.clearFrame();
    Sortie& so = rig.so;
    plainPlacement();
    so.scrollRow = 1001;
    so.enemy.wave = wave;
    so.enemy.drift = 1001;  // y0 = 0, x0 = 100: the anchor lies far past offset 200
    so.enemy.travel = 901;
    RunEnemyWaves(so);
    for (uint8_t colour : {kOb5, kOrb13, kJet1, kOrb12, kOrb6})
      EXPECT_EQ(rig.count(colour) > 0, colour == craft[wave]) << int(wave);
    EXPECT_EQ(so.enemy.travel, wave == 2 ? 903 : 902) << int(wave);
  }
}

TEST_F(EnemyTest, DriftAndDepthStepsAtMultiplesOf50And100) {
  struct Case {
    int32_t row;
    int16_t driftBefore;
    int16_t driftAfter;  // -1: a random value 0 to 199
    bool depthChanges;
  };
  const Case cases[] = {
      {1000, 50, 52, true},  {950, 50, 52, false},  {999, 50, 50, false},
      {1000, 98, 100, true}, {950, 100, -1, false},
  };
  for (const auto& c : cases) {
    Sortie& so = rig.so;
    so.scrollRow = c.row;
    so.enemy.drift = c.driftBefore;
    so.enemy.depth = 50;  // outside both random ranges
    so.enemy.depthBias = 50;
    RunEnemyWaves(so);
    if (c.driftAfter < 0) {
      EXPECT_GE(so.enemy.drift, 0) << c.row;
      EXPECT_LE(so.enemy.drift, 199) << c.row;
    } else {
      EXPECT_EQ(so.enemy.drift, c.driftAfter) << c.row;
    }
    if (c.depthChanges) {
      EXPECT_GE(so.enemy.depth, 2) << c.row;
      EXPECT_LE(so.enemy.depth, 9) << c.row;
      EXPECT_GE(so.enemy.depthBias, 0) << c.row;
      EXPECT_LE(so.enemy.depthBias, 7) << c.row;
    } else {
      EXPECT_EQ(so.enemy.depth, 50) << c.row;
      EXPECT_EQ(so.enemy.depthBias, 50) << c.row;
    }
  }
}

TEST_F(EnemyTest, FormationRowDriftClimbsBy4AndWrapsAbove200) {
  struct Case {
    uint8_t before, after;
  };
  const Case cases[] = {{1, 5}, {193, 197}, {196, 200}, {197, 1}, {250, 1}, {253, 1}};
  for (const auto& c : cases) {
    rig.so.scrollRow = 501;
    rig.so.enemy.rowDrift = c.before;
    RunEnemyWaves(rig.so);
    EXPECT_EQ(rig.so.enemy.rowDrift, c.after) << int(c.before);
  }
}

TEST_F(EnemyTest, TankColumnIsCutTo100) {
  struct Case {
    uint8_t tankMode;
    int16_t x;
    int32_t column;  // of the craft's first column, less 1
  };
  const Case cases[] = {{1, 90, 90},   {1, 100, 100}, {1, 101, 100},
                        {1, 130, 100}, {0, 130, 130}, {1, -50, -50}};
  for (const auto& c : cases) {
    plainPlacement();
    rig.so.enemy.tankMode = c.tankMode;
    DrawEnemyCraft(rig.so, "craft16.vcx", c.x, 50);
    // The anchor is the bottom-centre pixel: row 50 + 4, column x + 4 div 2.
    EXPECT_EQ(rig.so.enemy.anchor, static_cast<uint16_t>(320 * 54 + c.column + 2)) << c.x;
  }
}

TEST_F(EnemyTest, SecondTankSharesTheColumnOnceCut) {
  Sortie& so = rig.so;
  plainPlacement();
  so.scrollRow = 1651;
  so.enemy.drift = 1700;  // x0 = 1,700 - 1,610 = 90, y0 = 1,700 - 1,651 = 49
  so.enemy.travel = 1610;
  RunEnemyWaves(so);
  // The second tank at x0 + 40 = 130, cut to 100, and y0 + 20 = 69; 32 x 32 at step 4.
  EXPECT_EQ(so.enemy.anchor, at(69 + 8, 100 + 4));
  EXPECT_EQ(so.enemy.tankMode, 0);
}

TEST_F(EnemyTest, BoxAnchorAndMarkerFollowTheLastPixelVisited) {
  struct Case {
    uint8_t heliFrameIndex;
    int16_t depth, bias;
    int downRows;  // (5 x frame + band 4 + depth + 5 x bias) div (bias + 1)
  };
  const Case cases[] = {{1, 4, 0, 13}, {3, 4, 0, 23}, {1, 2, 2, 7}};
  for (const auto& c : cases) {
    rig.clearFrame();
    Sortie& so = rig.so;
    plainPlacement();
    so.helicopter.frameIndex = c.heliFrameIndex;
    so.enemy.depth = c.depth;
    so.enemy.depthBias = c.bias;
    const uint16_t anchor = DrawEnemyCraft(so, "craft16.vcx", 100, 50);
    EXPECT_EQ(anchor, at(54, 102));
    EXPECT_EQ(so.enemy.anchor, anchor);
    EXPECT_EQ(so.enemy.lastOffset, at(54, 104));
    EXPECT_EQ(so.enemy.offset, at(50, 100));
    EXPECT_EQ(so.enemy.rows, 4);
    EXPECT_EQ(so.enemy.cols, 4);
    EXPECT_EQ(rig.count(30), 16);
    // The marker: j div 2 = 2 columns left of the last pixel, downRows below it.
    EXPECT_EQ(rig.frame[at(54 + c.downRows, 102)], 255) << int(c.heliFrameIndex);
  }
}

TEST_F(EnemyTest, PictureSmallerThanTheStepKeepsThePreviousLastOffset) {
  Sortie& so = rig.so;
  plainPlacement();
  so.enemy.lastOffset = at(54, 104);
  DrawEnemyCraft(so, "tiny.vcx", 10, 10);
  EXPECT_EQ(rig.count(31), 0);
  EXPECT_EQ(so.enemy.lastOffset, at(54, 104));
  EXPECT_EQ(so.enemy.rows, 0);
  EXPECT_EQ(so.enemy.cols, 0);
  EXPECT_EQ(so.enemy.offset, at(54, 104));
  // Band and column count as 0: the marker lies (5 + 0 + 4) div 1 rows below the kept offset.
  EXPECT_EQ(rig.frame[at(54 + 9, 104)], 255);
}

TEST_F(EnemyTest, CraftDriftsLeftUnlessItsAnchorIsInTheFirst201Bytes) {
  struct Case {
    int16_t x, y;
    int16_t travelAdded;
  };
  // With y = -4 the anchor row is 0 and the anchor is x + 2.
  const Case cases[] = {{100, 50, 1}, {10, -4, 0}, {198, -4, 0}, {199, -4, 1}};
  for (const auto& c : cases) {
    plainPlacement();
    rig.so.enemy.travel = 7;
    DrawEnemyCraft(rig.so, "craft16.vcx", c.x, c.y);
    EXPECT_EQ(rig.so.enemy.travel, 7 + c.travelAdded) << c.x << "," << c.y;
  }
}

// The 16 x 16 craft at x = 100, y = 50 with step 4: bottom row 54, centre column 102, centre
// row 52.
TEST_F(EnemyTest, CollidesOnlyAtTheHelicoptersLevelAndStrictlyInsideItsBox) {
  struct Case {
    const char* what;
    int16_t heliScale;
    uint16_t top, bottom, left, right;
    bool lost;
  };
  const Case cases[] = {
      {"level, inside", 8, 40, 60, 90, 110, true},
      {"one step nearer", 7, 40, 60, 90, 110, false},
      {"one step farther", 9, 40, 60, 90, 110, false},
      {"bottom row on heliTop", 8, 54, 60, 90, 110, false},
      {"bottom row on heliBottom", 8, 40, 54, 90, 110, false},
      {"centre on heliLeft", 8, 40, 60, 102, 110, false},
      {"centre on heliRight", 8, 40, 60, 90, 102, false},
      {"tightest inside", 8, 53, 55, 101, 103, true},
  };
  for (const auto& c : cases) {
    Sortie& so = rig.so;
    plainPlacement();
    rig.game.heliLost = 0;
    so.lostTo.collision = 0;
    so.helicopter.scale = c.heliScale;
    so.helicopter.top = c.top;
    so.helicopter.bottom = c.bottom;
    so.helicopter.left = c.left;
    so.helicopter.right = c.right;
    DrawEnemyCraft(so, "craft16.vcx", 100, 50);
    EXPECT_EQ(rig.game.heliLost, c.lost ? 1 : 0) << c.what;
    EXPECT_EQ(so.lostTo.collision, c.lost ? 1 : 0) << c.what;
  }
}

TEST_F(EnemyTest, DepthMatchSquareGoesOntoTheScreenNotIntoTheFrame) {
  for (int16_t heliScale : {8, 9}) {
    ObjectRig fresh("enemies_square");
    fresh.sprite("craft16.vcx", 16, 16, 30);
    Sortie& so = fresh.so;
    so.frameCounter = 0;
    so.enemy.rowDrift = 0;
    so.enemy.colDrift = 0;
    so.helicopter.scale = heliScale;
    fresh.machine.graph().setColor(14);
    DrawEnemyCraft(so, "craft16.vcx", 100, 50);
    // 4 columns wide: the square shrinks to the one pixel at column 102, row 52.
    auto& video = fresh.machine.video();
    long drawn = 0;
    for (uint8_t b : video.bytes) drawn += b != 0;
    EXPECT_EQ(drawn, heliScale == 8 ? 1 : 0) << heliScale;
    EXPECT_EQ(video.at(at(52, 102)), heliScale == 8 ? 14 : 0) << heliScale;
    EXPECT_EQ(fresh.frame[at(52, 102)], 30);
  }
}

// The travel goes back to 1 at the start of the frame after it passed 200, whichever frame that
// is: through 2,000 frames of play (every wave, losses and restarts), a frame that ended above 200
// is followed by one that ends at most two drawings past 1.
TEST(EnemyTravelRun, PastTwoHundredItIsResetInTheNextFrame) {
  test::RunOptions o;
  o.script = "on-wait key Space\n";
  for (int loss = 0; loss < 40; ++loss) o.script += "on-wait key P\n";
  o.script += "frame 2000\nclose\n";
  const test::RunResult r = test::runGame(o);
  ASSERT_EQ(r.trace.size(), 1999u);
  long previous = 1;
  int resets = 0;
  for (const std::string& line : r.trace) {
    const long travel = test::traceField(line, "enemyTravel");
    SCOPED_TRACE(line);
    // One frame adds at most two drawings' worth to a value of at most 200.
    ASSERT_GE(travel, 1);
    ASSERT_LE(travel, 202);
    if (previous > 200) {
      ++resets;
      ASSERT_LE(travel, 3);
    }
    previous = travel;
  }
  EXPECT_GE(resets, 5);
}

}  // namespace
}  // namespace zx
