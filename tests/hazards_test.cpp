// Hazards: clouds and artillery puffs, the anti-aircraft burst and the ground-to-air missile, each
// drawn and then tested at one point against the helicopter's box.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/hazards.h"
#include "support/object_rig.h"

namespace zx::test {
namespace {

constexpr uint8_t kCloudColour = 11;
constexpr uint8_t kBurstColour = 12;
constexpr uint8_t kMissileColour = 13;
constexpr uint8_t kExplosion3Colour = 33;
constexpr uint8_t kExplosion4Colour = 34;

class HazardsTest : public ::testing::Test {
 protected:
  HazardsTest() : rig("hazards") {
    rig.picture("clouds.vcx", 40, 40, kCloudColour);
    rig.picture("orb1.vcx", 40, 40, kBurstColour);
    rig.picture("grnd2air.vcx", 32, 32, kMissileColour);
    rig.picture("orb12ex3.vcx", 32, 32, kExplosion3Colour);
    rig.picture("orb12ex4.vcx", 32, 32, kExplosion4Colour);
  }
  ObjectRig rig;
  Sortie& so = rig.so;
  Game& game = rig.game;
};

// --- clouds and artillery puffs ---

TEST_F(HazardsTest, DriftingCloudsNeverBringTheHelicopterDown) {
  // The drifting clouds' arguments as the loop passes them: step, frame counter, terrain row.
  struct Call {
    uint16_t s;
    int16_t a, b;
  };
  const Call calls[] = {{6, 1, 2}, {6, 150, 120}, {6, 319, 599}, {8, 200, 80}, {8, 7, 1199}};
  for (const Call& c : calls) {
    SCOPED_TRACE(testing::Message() << "s " << c.s << " a " << c.a << " b " << c.b);
    rig.clearFrame();
    rig.clearLoss();
    rig.heliBoxEverywhere();
    so.artilleryLive = 0;
    DrawClouds(so, c.s, c.a, c.b);
    EXPECT_EQ(game.heliLost, 0);
    EXPECT_EQ(so.lostTo.artillery, 0);
  }
  // Drawn over the helicopter's box and still harmless: the same cloud as a puff hits.
  rig.clearFrame();
  DrawClouds(so, 6, 150, 120);
  EXPECT_FALSE(rig.drawn(kCloudColour).empty());
  so.artilleryLive = 1;
  DrawClouds(so, 6, 150, 120);
  EXPECT_EQ(game.heliLost, 1);
  EXPECT_EQ(so.lostTo.artillery, 1);
}

TEST_F(HazardsTest, CloudsShowTurnedByAHalfTurn) {
  // Band i + 1 one row above band i, column j + 1 one column left: 40 x 40 at step 20 is 2 x 2,
  // with a = 100, b = 50 at rows 104-105, columns 154-155.
  DrawClouds(so, 20, 100, 50);
  const DrawnBox b = rig.drawn(kCloudColour);
  EXPECT_EQ(b.top, 104);
  EXPECT_EQ(b.bottom, 105);
  EXPECT_EQ(b.left, 154);
  EXPECT_EQ(b.right, 155);
}

TEST_F(HazardsTest, ArtilleryPuffTestsItsTopRowHalfAWidthLeftWithExclusiveBounds) {
  const uint16_t s = 20;
  const int16_t a = 100, b = 50;
  DrawClouds(so, s, a, b);
  const DrawnBox puff = rig.drawn(kCloudColour);
  ASSERT_FALSE(puff.empty());
  // The test point: the puff's top row, half a drawn width (2 div 2) left of its leftmost column.
  const int row = puff.top, col = puff.left - (40 / s) / 2;
  for (const EdgeCase& e : kEdgeCases) {
    SCOPED_TRACE(e.name);
    rig.clearLoss();
    rig.heliBox(row + e.top, row + e.bottom, col + e.left, col + e.right);
    so.artilleryLive = 1;
    DrawClouds(so, s, a, b);
    EXPECT_EQ(game.heliLost, e.hit ? 1 : 0);
    EXPECT_EQ(so.lostTo.artillery, e.hit ? 1 : 0);
    EXPECT_EQ(so.lostTo.flak + so.lostTo.missile + so.lostTo.collision, 0);
  }
}

// --- the anti-aircraft burst ---

class FlakTest : public HazardsTest {
 protected:
  static constexpr uint32_t kSeed = 12345;
  // Fires one burst with a fixed random state, so that repeated calls land in the same place.
  void fire(uint8_t flakStep) {
    so.flakStep = flakStep;
    rig.machine.setRandSeed(kSeed);
    FireFlak(so);
  }
};

TEST_F(FlakTest, BurstTestsItsCentreColumnHalfAHeightAboveWithExclusiveBounds) {
  so.weapons.missileNegX = -150;  // rows about 100 to 140
  so.weapons.missileNegY = -100;  // columns about 64 to 174
  fire(9);                        // step 4: a 10 x 10 burst
  const DrawnBox burst = rig.drawn(kBurstColour);
  ASSERT_EQ(burst.width(), 10);
  ASSERT_EQ(burst.height(), 10);
  const int row = burst.top - 5, col = burst.right - 5;
  for (const EdgeCase& e : kEdgeCases) {
    SCOPED_TRACE(e.name);
    rig.clearLoss();
    rig.heliBox(row + e.top, row + e.bottom, col + e.left, col + e.right);
    fire(9);
    EXPECT_EQ(game.heliLost, e.hit ? 1 : 0);
    EXPECT_EQ(so.lostTo.flak, e.hit ? 1 : 0);
    EXPECT_EQ(so.lostTo.artillery + so.lostTo.missile + so.lostTo.collision, 0);
  }
}

TEST_F(FlakTest, BurstTestsItsExactPositionWhenTheRowTermOverflows) {
  // 320 x 110 does not fit a signed 16-bit value: the exact hit point lies 65,536 beyond the
  // offset the burst is drawn at, far below the screen.
  so.weapons.missileNegX = 110;
  so.weapons.missileNegY = -100;
  fire(9);
  const DrawnBox burst = rig.drawn(kBurstColour);
  ASSERT_EQ(burst.width(), 10);
  const int32_t drawnCorner = burst.top * 320 + burst.right;  // the last pixel visited
  const int32_t exact = drawnCorner + 65536;
  const int exactRow = exact / 320 - 5, exactCol = exact % 320 - 5;

  rig.clearLoss();
  rig.heliBox(burst.top - 6, burst.top - 4, burst.right - 6, burst.right - 4);
  fire(9);
  EXPECT_EQ(game.heliLost, 0) << "the drawn burst is not where it is tested";

  rig.heliBox(exactRow - 1, exactRow + 1, exactCol - 1, exactCol + 1);
  fire(9);
  EXPECT_EQ(game.heliLost, 1);
  EXPECT_EQ(so.lostTo.flak, 1);
}

TEST_F(FlakTest, StepCountsDownAndOneIsFollowedByNine) {
  so.weapons.missileNegX = -150;
  so.weapons.missileNegY = -100;
  // flakStep before each call, the step it draws with (flakStep div 2, at least 1) as the drawn
  // width of the 40-pixel burst, and flakStep after the call.
  struct Case {
    uint8_t before;
    int width;
    uint8_t after;
  };
  const Case cases[] = {{9, 10, 8}, {8, 10, 7}, {7, 13, 6}, {6, 13, 5}, {5, 20, 4},
                        {4, 20, 3}, {3, 40, 2}, {2, 40, 1}, {1, 40, 9}, {9, 10, 8}};
  so.flakStep = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flakStep " << int{c.before});
    ASSERT_EQ(so.flakStep, c.before);
    rig.clearFrame();
    FireFlak(so);
    EXPECT_EQ(rig.drawn(kBurstColour).width(), c.width);
    EXPECT_EQ(so.flakStep, c.after);
  }
}

// --- the ground-to-air missile ---

TEST_F(HazardsTest, LauncherBoxEnclosesTheDrawnMissileExclusively) {
  // 32 x 32 at step 4 is 8 x 8; b = 1,000 puts it at rows 104-111, columns 41-48.
  DrawGroundToAir(so, 4, 1000);
  const DrawnBox missile = rig.drawn(kMissileColour);
  ASSERT_EQ(missile.width(), 8);
  ASSERT_EQ(missile.height(), 8);
  EXPECT_EQ(missile.top, 104);
  EXPECT_EQ(missile.left, 41);
  EXPECT_EQ(so.launcher.top, missile.top - 1);
  EXPECT_EQ(so.launcher.left, missile.left - 1);
  EXPECT_EQ(so.launcher.bottom, missile.bottom);
  EXPECT_EQ(so.launcher.right, missile.right);
}

TEST_F(HazardsTest, GroundToAirTestsTheBoxCornerWithExclusiveBounds) {
  DrawGroundToAir(so, 4, 1000);
  const int row = so.launcher.top, col = so.launcher.left;
  for (const EdgeCase& e : kEdgeCases) {
    SCOPED_TRACE(e.name);
    rig.clearLoss();
    rig.heliBox(row + e.top, row + e.bottom, col + e.left, col + e.right);
    DrawGroundToAir(so, 4, 1000);
    EXPECT_EQ(game.heliLost, e.hit ? 1 : 0);
    EXPECT_EQ(so.lostTo.missile, e.hit ? 1 : 0);
    EXPECT_EQ(so.lostTo.artillery + so.lostTo.flak + so.lostTo.collision, 0);
  }
}

TEST_F(HazardsTest, GroundToAirBoxIsSignedAndANegativeCornerNeverHits) {
  // 320 x 8 - 3,000 = -440, and -440 mod 320 is -120 with signed division: the corner lies left
  // of every column, even of a box that reaches from 0 to 65,535.
  rig.heliBoxEverywhere();
  DrawGroundToAir(so, 4, -3000);
  EXPECT_EQ(so.launcher.left, static_cast<uint16_t>(-120));
  EXPECT_EQ(so.launcher.top, (-3000 + 8) / 320 + 100);
  EXPECT_EQ(so.launcher.right, static_cast<uint16_t>(-120 + 8));
  EXPECT_EQ(game.heliLost, 0);
  EXPECT_EQ(so.lostTo.missile, 0);
}

TEST_F(HazardsTest, GroundToAirPictureFollowsTheLauncherState) {
  struct Case {
    uint8_t launcherHit, launcherBlastStep;
    uint8_t colour;
  };
  // While hit, the explosion frame for launcherBlastStep + 2.
  const Case cases[] = {{0, 1, kMissileColour},
                        {0, 2, kMissileColour},
                        {1, 1, kExplosion3Colour},
                        {1, 2, kExplosion4Colour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "launcherHit " << int{c.launcherHit} << " step " << int{c.launcherBlastStep});
    rig.clearFrame();
    so.launcher.hit = c.launcherHit;
    so.launcher.blastStep = c.launcherBlastStep;
    DrawGroundToAir(so, 4, 1000);
    EXPECT_EQ(rig.drawn(c.colour).width(), 8);
  }
}

TEST_F(HazardsTest, LauncherExplosionCanStillBringTheHelicopterDown) {
  so.launcher.hit = 1;
  so.launcher.blastStep = 2;
  rig.heliBox(100, 110, 30, 50);  // around the corner (103, 40)
  DrawGroundToAir(so, 4, 1000);
  EXPECT_EQ(rig.drawn(kExplosion4Colour).width(), 8) << "orb12ex4.vcx is the picture drawn";
  EXPECT_EQ(rig.drawn(kMissileColour).width(), 0);
  EXPECT_EQ(game.heliLost, 1);
  EXPECT_EQ(so.lostTo.missile, 1);
}

TEST_F(HazardsTest, GroundToAirStepBelowOneDrawsUnscaled) {
  struct Case {
    int16_t s;
    int width;
  };
  const Case cases[] = {{-6, 32}, {0, 32}, {1, 32}, {4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "s " << c.s);
    rig.clearFrame();
    DrawGroundToAir(so, c.s, 1000);
    EXPECT_EQ(rig.drawn(kMissileColour).width(), c.width);
    EXPECT_EQ(so.launcher.right - so.launcher.left, c.width);
  }
}

// --- pictures too small for the step: nothing drawn, nothing hit ---

TEST_F(HazardsTest, PictureSmallerThanTheStepHasNoHitPoint) {
  rig.picture("clouds.vcx", 10, 10, kCloudColour);     // step 20: no band
  rig.picture("orb1.vcx", 40, 2, kBurstColour);        // step 4: no band
  rig.picture("grnd2air.vcx", 3, 32, kMissileColour);  // step 4: bands but no column
  so.launcher.left = so.launcher.top = 50;
  so.launcher.right = so.launcher.bottom = 60;
  rig.heliBox(1, 65534, 1, 65534);

  so.artilleryLive = 1;
  DrawClouds(so, 20, 100, 50);
  so.artilleryLive = 0;
  so.flakStep = 9;
  FireFlak(so);
  DrawGroundToAir(so, 4, 1000);

  EXPECT_EQ(game.heliLost, 0);
  EXPECT_EQ(so.lostTo.artillery + so.lostTo.flak + so.lostTo.missile, 0);
  EXPECT_EQ(so.flakStep, 8) << "the burst still counts its step";
  // The launcher's box is empty, so the gun and the rockets cannot hit it either.
  EXPECT_EQ(so.launcher.left, 0);
  EXPECT_EQ(so.launcher.top, 0);
  EXPECT_EQ(so.launcher.right, 0);
  EXPECT_EQ(so.launcher.bottom, 0);
  for (uint8_t colour : {kCloudColour, kBurstColour, kMissileColour})
    EXPECT_TRUE(rig.drawn(colour).empty());
}

}  // namespace
}  // namespace zx::test
