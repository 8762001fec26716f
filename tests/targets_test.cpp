// Ground targets: the impact test, explosions and smoke over a target, and the picture choosers.
#include "objects/targets.h"

#include <gtest/gtest.h>

#include <string>

#include "support/object_rig.h"

namespace zx {
namespace {

using test::ObjectRig;

// Offset of a screen pixel in the frame, 320 bytes to a row: row 19, column 101 is 6181.
uint16_t at(int row, int col) {
  return static_cast<uint16_t>(320 * row + col);
}

// The two colours differ from each other and from the 0 of a cleared frame, so counting a colour
// tells which effect was drawn.
constexpr uint8_t kBlast = 30;
constexpr uint8_t kSmoke = 40;

// Each test gets a new fixture, and so a freshly emptied directory holding 8 x 8 blast and smoke
// pictures. With scrollRow at 480, terrain row 500 appears on screen row 20.
class TargetTest : public ::testing::Test {
 protected:
  TargetTest() : rig("targets") {
    for (int n = 1; n <= 5; ++n) rig.sprite("orb12ex" + std::to_string(n) + ".vcx", 8, 8, kBlast);
    for (int n = 1; n <= 3; ++n) rig.sprite("smoke" + std::to_string(n) + ".vcx", 8, 8, kSmoke);
    rig.so.scrollRow = 480;
  }
  long effectPixels() const { return rig.count(kBlast) + rig.count(kSmoke); }
  ObjectRig rig;
};

TEST(TargetNames, BlastFrameNameByStep) {
  struct Case {
    int16_t n;
    const char* name;
  };
  // The cases sit at both ends of each run of steps that shares a picture: 6 to 9, 10 to 14, 15 to
  // 20 and 21 to 25. Step 0 falls back to the first picture.
  const Case cases[] = {
      {1, "orb12ex1.vcx"},  {2, "orb12ex2.vcx"},  {3, "orb12ex3.vcx"},  {4, "orb12ex4.vcx"},
      {5, "orb12ex5.vcx"},  {6, "orb12cb1.vcx"},  {9, "orb12cb1.vcx"},  {10, "orb12cb2.vcx"},
      {14, "orb12cb2.vcx"}, {15, "orblowup.vcx"}, {20, "orblowup.vcx"}, {21, "orb12ex4.vcx"},
      {25, "orb12ex4.vcx"}, {0, "orb12ex1.vcx"},
  };
  for (const auto& c : cases) EXPECT_EQ(BlastFrameName(c.n), c.name) << c.n;
}

TEST(TargetNames, SmokeFrameNameByStep) {
  struct Case {
    int16_t n;
    const char* name;
  };
  // Steps below 1 use the first picture and steps above 3 the last.
  const Case cases[] = {{-1, "smoke1.vcx"}, {0, "smoke1.vcx"}, {1, "smoke1.vcx"},
                        {2, "smoke2.vcx"},  {3, "smoke3.vcx"}, {7, "smoke3.vcx"}};
  for (const auto& c : cases) EXPECT_EQ(SmokeFrameName(c.n), c.name) << c.n;
}

// Target 1 spans columns 100 to 130 and terrain rows 500 to 520, screen rows 20 to 40 at
// scrollRow 480; the edges themselves are outside.
TEST_F(TargetTest, ImpactOnAnEdgeMisses) {
  struct Case {
    int16_t x, y;
    bool hit;
  };
  // The two hits lie one pixel inside opposite corners: screen row 21 is terrain row 501, just
  // past 500, and row 39 is 519, just short of 520.
  const Case cases[] = {{100, 30, false}, {130, 30, false}, {115, 20, false},
                        {115, 40, false}, {101, 21, true},  {129, 39, true}};
  for (const auto& c : cases) {
    rig.clearFrame();
    Sortie& so = rig.so;
    // All cases share one rig, so the marks of an earlier hit must be cleared or a later miss
    // would seem to hit.
    so.targets.destroyed.fill(0);
    so.targets.anyDestroyed = 0;
    so.targets.blastActive = 0;
    // 7 is no target used here, so a miss must leave it unchanged and a hit must replace it with
    // 1.
    so.targets.lastHit = 7;
    rig.game.zoneTargets[1] = ZoneTarget{100, 500, 130, 520, 0};
    TestTargetHit(so, c.x, c.y);
    EXPECT_EQ(so.targets.destroyed[1], c.hit ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(so.targets.anyDestroyed, c.hit ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(so.targets.blastActive, c.hit ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(so.targets.lastHit, c.hit ? 1 : 7) << c.x << "," << c.y;
    EXPECT_EQ(effectPixels() > 0, c.hit) << c.x << "," << c.y;
  }
}

TEST_F(TargetTest, OverlappingTargetsTheLowerIndexIsHitEvenWhenAlreadyDestroyed) {
  Sortie& so = rig.so;
  rig.game.zoneTargets[3] = ZoneTarget{100, 500, 130, 520, 0};
  rig.game.zoneTargets[5] = ZoneTarget{110, 505, 140, 525, 0};
  // The point is terrain row 510, column 120, inside both boxes. Nothing is reset between rounds,
  // so the second one shows that a destroyed target still takes the hit and does not pass it on to
  // target 5.
  for (int round = 1; round <= 2; ++round) {
    TestTargetHit(so, 120, 30);
    EXPECT_EQ(so.targets.destroyed[3], 1) << round;
    EXPECT_EQ(so.targets.destroyed[5], 0) << round;
    EXPECT_EQ(so.targets.lastHit, 3) << round;
  }
}

TEST_F(TargetTest, AllZeroRecordIsNeverHit) {
  Sortie& so = rig.so;
  // At scrollRow 0 screen and terrain rows coincide, so these points lie on and around the corner
  // of a zero box. No value is strictly between 0 and 0.
  so.scrollRow = 0;
  for (int16_t x : {-1, 0, 1})
    for (int16_t y : {-1, 0, 1}) TestTargetHit(so, x, y);
  EXPECT_EQ(so.targets.anyDestroyed, 0);
}

TEST_F(TargetTest, SmokeOnlyWhileTheTargetsTopIsStrictlyInsideTheWindow) {
  struct Case {
    int32_t topBelowScrollRow;
    bool smoke;
  };
  // With scrollRow 480, tops 481 and 669 give smoke while 480 and 670 do not: the window is open
  // at both ends and 190 rows tall.
  const Case cases[] = {{0, false}, {1, true}, {189, true}, {190, false}};
  for (const auto& c : cases) {
    rig.clearFrame();
    Sortie& so = rig.so;
    rig.game.zoneTargets[4] =
        ZoneTarget{100, static_cast<uint16_t>(so.scrollRow + c.topBelowScrollRow), 130, 700, 0};
    so.targets.destroyed.fill(0);
    so.targets.destroyed[4] = 1;
    DrawSmokeOverTargets(so);
    EXPECT_EQ(rig.count(kSmoke) > 0, c.smoke) << c.topBelowScrollRow;
    // A target in view that is not destroyed gets none.
    rig.clearFrame();
    // Only the destroyed mark changes. The frame was cleared just before, so smoke from the first
    // drawing cannot be counted here.
    so.targets.destroyed[4] = 0;
    DrawSmokeOverTargets(so);
    EXPECT_EQ(rig.count(kSmoke), 0) << c.topBelowScrollRow;
  }
}

TEST_F(TargetTest, ExplosionIsDrawnAtHalfSizeWithItsMiddleRowOnTheTargetsTop) {
  // Target at column 100, terrain row 500: screen row 20. An 8 x 8 frame gives 4 x 4 pixels
  // from row 20 - 8 div 4 + 1 = 19, from column 101.
  DrawTargetBlast(rig.so, 1, ZoneTarget{100, 500, 130, 520, 0});
  // Sixteen pixels in the whole frame, all found in the 4 x 4 block below, mean that none was
  // drawn elsewhere.
  EXPECT_EQ(rig.count(kBlast), 16);
  for (int row = 19; row <= 22; ++row)
    for (int col = 101; col <= 104; ++col) EXPECT_EQ(rig.frame[at(row, col)], kBlast);
}

}  // namespace
}  // namespace zx
