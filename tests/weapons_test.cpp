// The gun, the rockets and the missile or bomb: what they write, where their hit tests look, and
// how their counts run.
#include "objects/weapons.h"

#include <gtest/gtest.h>

#include "support/object_rig.h"

namespace zx {
namespace {

using test::ObjectRig;

uint16_t at(int row, int col) {
  return static_cast<uint16_t>(320 * row + col);
}

// --- the shared hit test -------------------------------------------------------------------------

struct HitCase {
  const char* what;
  int32_t p;
  WeaponHit expected;
};

TEST(WeaponHitTest, BoxBoundsAreExclusiveOnAllFourSides) {
  ObjectRig rig("weapons_bounds");
  Sortie& so = rig.so;
  so.enemy.offset = at(50, 100);  // rows 51..59, columns 101..119 are inside
  so.enemy.rows = 10;
  so.enemy.cols = 20;
  so.launcher.left = 200;  // rows 51..59, columns 201..219
  so.launcher.top = 50;
  so.launcher.right = 220;
  so.launcher.bottom = 60;
  const HitCase cases[] = {
      {"enemy top row", at(50, 110), WeaponHit::None},
      {"enemy bottom row", at(60, 110), WeaponHit::None},
      {"enemy left column", at(55, 100), WeaponHit::None},
      {"enemy right column", at(55, 120), WeaponHit::None},
      {"enemy first inside", at(51, 101), WeaponHit::Enemy},
      {"enemy last inside", at(59, 119), WeaponHit::Enemy},
      {"launcher top row", at(50, 210), WeaponHit::None},
      {"launcher bottom row", at(60, 210), WeaponHit::None},
      {"launcher left column", at(55, 200), WeaponHit::None},
      {"launcher right column", at(55, 220), WeaponHit::None},
      {"launcher inside", at(51, 201), WeaponHit::Launcher},
      {"above the screen", -320 * 5 + 110, WeaponHit::None},
  };
  for (const auto& c : cases) {
    so.blastSequence = 0;
    so.launcher.hit = 0;
    EXPECT_EQ(WeaponHitAt(so, c.p, false), c.expected) << c.what;
    EXPECT_EQ(so.blastSequence, c.expected == WeaponHit::Enemy ? 1 : 0) << c.what;
    EXPECT_EQ(so.launcher.hit, c.expected == WeaponHit::Launcher ? 1 : 0) << c.what;
  }
}

TEST(WeaponHitTest, EnemyBoxFromOffset32768OnReadsNegativeAndCannotBeHit) {
  struct Case {
    uint16_t enemyOffset;
    int32_t p;  // inside the box as the unsigned offset would place it
    WeaponHit expected;
  };
  const Case cases[] = {
      {32767, at(105, 130), WeaponHit::Enemy},  // row 102, column 127
      {32768, at(105, 130), WeaponHit::None},   // unsigned: row 102, column 128
      {40000, at(130, 5), WeaponHit::None},     // unsigned: row 125, column 0
  };
  for (bool gun : {false, true}) {
    for (const auto& c : cases) {
      ObjectRig rig("weapons_negative_box");
      Sortie& so = rig.so;
      so.helicopter.scale = 8;
      so.enemy.depth = 4;  // within the gun's depth window
      so.enemy.offset = c.enemyOffset;
      so.enemy.rows = 16;
      so.enemy.cols = 16;
      EXPECT_EQ(WeaponHitAt(so, c.p, gun), c.expected) << c.enemyOffset << " gun " << gun;
    }
  }
}

// --- the gun -------------------------------------------------------------------------------------

// A tracer of two bands straight up from a muzzle at row 100, column 160: band 1 on row 96,
// band 2 on row 92. The enemy box holds row 96 only.
class GunTest : public ::testing::Test {
 protected:
  GunTest() : rig("weapons_gun") {
    rig.sprite("bul1.vcx", 10, 4, 50);
    Sortie& so = rig.so;
    so.helicopter.scale = 10;
    so.helicopter.negY = -100;
    so.helicopter.gunOrigin = at(100, 160);
    so.weapons.gunFiring = 1;
    so.weapons.bulletStep = 4;
    so.enemy.offset = at(94, 150);
    so.enemy.rows = 4;
    so.enemy.cols = 20;
  }
  ObjectRig rig;
};

TEST_F(GunTest, HitsOnlyWithinItsDepthWindow) {
  struct Case {
    int16_t fromHeliScale;
    bool hit;
  };
  const Case cases[] = {{-2, false}, {-3, true}, {-4, true}, {-5, true}, {-6, false}};
  for (const auto& c : cases) {
    Sortie& so = rig.so;
    rig.clearFrame();
    so.blastSequence = 0;
    so.weapons.gunFiring = 1;
    so.enemy.depth = static_cast<int16_t>(so.helicopter.scale + c.fromHeliScale);
    FireGunBurst(so);
    EXPECT_EQ(so.blastSequence, c.hit ? 1 : 0) << c.fromHeliScale;
    // A hit ends its band after the pixel that hit; the next band is still drawn.
    EXPECT_EQ(rig.count(50), c.hit ? 4 : 6) << c.fromHeliScale;
    EXPECT_EQ(so.weapons.gunFiring, 0);
    EXPECT_EQ(so.weapons.bulletStep, 4);
  }
}

TEST_F(GunTest, DrawsThreeColumnsRightOfTheMuzzleUpToTheScreenTop) {
  Sortie& so = rig.so;
  so.enemy.rows = 0;
  FireGunBurst(so);
  for (int col : {160, 161, 162}) {
    EXPECT_EQ(rig.frame[at(96, col)], 50) << col;
    EXPECT_EQ(rig.frame[at(92, col)], 50) << col;
  }
  // Band 2 lies 8 rows up: with the helicopter at 192 it is past the top bound and not written.
  rig.clearFrame();
  so.helicopter.negY = 192;  // 4 + 192 < 200, 8 + 192 is not
  FireGunBurst(so);
  EXPECT_EQ(rig.count(50), 3);
}

// --- the rockets ---------------------------------------------------------------------------------

class RocketTest : public ::testing::Test {
 protected:
  RocketTest() : rig("weapons_rockets") {
    Sortie& so = rig.so;
    so.helicopter.scale = 8;
    so.helicopter.negY = -150;
    so.helicopter.gunOrigin = 60000;
    so.weapons.rocketsLive = 1;
  }
  // Frames until the salvo ends, from the current step.
  int salvoFrames() {
    int frames = 0;
    rig.so.weapons.rocketsLive = 1;
    while (rig.so.weapons.rocketsLive && frames < 100) {
      AdvanceRockets(rig.so);
      ++frames;
    }
    return frames;
  }
  ObjectRig rig;
};

TEST_F(RocketTest, StreakWidthShrinksAsTheSalvoClimbs) {
  struct Case {
    uint8_t step;
    long width;
  };
  const Case cases[] = {{4, 4}, {7, 4}, {8, 3}, {15, 3}, {16, 2}, {23, 2}, {24, 1}, {30, 1}};
  for (const auto& c : cases) {
    rig.clearFrame();
    rig.so.weapons.rocketStep = c.step;
    rig.so.weapons.rocketsLive = 1;
    AdvanceRockets(rig.so);
    for (uint8_t colour = 201; colour <= 208; ++colour)
      EXPECT_EQ(rig.count(colour), c.width) << int(c.step) << " colour " << int(colour);
  }
}

TEST_F(RocketTest, Step30IsTheLastAndTheCountGoesBackTo4) {
  rig.so.weapons.rocketStep = 30;
  AdvanceRockets(rig.so);
  EXPECT_EQ(rig.so.weapons.rocketStep, 4);
  EXPECT_EQ(rig.so.weapons.rocketsLive, 0);
  EXPECT_EQ(salvoFrames(), 27);
}

TEST_F(RocketTest, StreaksAboveTheTopBoundAreNotWritten) {
  rig.so.weapons.rocketStep = 10;
  rig.so.helicopter.negY = 150;  // 10 x i + 150 < 200 for streaks 1 to 4 only
  AdvanceRockets(rig.so);
  for (uint8_t colour = 201; colour <= 204; ++colour) EXPECT_EQ(rig.count(colour), 3);
  for (uint8_t colour = 205; colour <= 208; ++colour) EXPECT_EQ(rig.count(colour), 0);
}

TEST_F(RocketTest, SalvoThatHitsEndsEarlyAndTheNextStartsWhereItStopped) {
  Sortie& so = rig.so;
  so.weapons.rocketStep = 10;
  so.helicopter.gunOrigin = at(125, 160);
  so.enemy.offset = at(70, 150);  // streak 1 starts at row 74, column 156; streak 5 on row 70
  so.enemy.rows = 20;
  so.enemy.cols = 20;
  AdvanceRockets(so);
  EXPECT_EQ(so.blastSequence, 1);
  EXPECT_EQ(so.weapons.rocketsLive, 0);
  EXPECT_EQ(so.weapons.rocketStep, 11);
  EXPECT_EQ(rig.count(201), 1);  // the hit ends the streak
  EXPECT_EQ(rig.count(208), 3);  // streak 8 lies outside the box and is drawn whole
  so.enemy.rows = so.enemy.cols = 0;
  EXPECT_EQ(salvoFrames(), 20);  // steps 11 to 30
}

TEST_F(RocketTest, From21OnTheTestedPositionIs65536AboveTheUnwrappedOne) {
  struct Case {
    const char* what;
    uint8_t step;
    uint16_t gunOrigin;
    int row, col;  // where the first pixel (streak 1, k = 2) is written
    bool hit;      // by a launcher box of 5 x 5 pixels around it
  };
  const Case cases[] = {
      // 32,000 - 3 - 320 - 33,600 is negative: written at 63,613, and tested there too.
      {"wrapped write", 21, 32000, 198, 253, true},
      // 65,000 - 3 - 320 - 33,600 = 31,077 is written, but tested at 96,613 (row 301).
      {"unwrapped write", 21, 65000, 97, 37, false},
      // Below step 21 the product fits: the tested position is the one written.
      {"step 20", 20, 65000, 102, 37, true},
  };
  for (const auto& c : cases) {
    rig.clearFrame();
    Sortie& so = rig.so;
    so.launcher.hit = 0;
    so.helicopter.negY = 0;
    so.weapons.rocketStep = c.step;
    so.weapons.rocketsLive = 1;
    so.helicopter.gunOrigin = c.gunOrigin;
    so.launcher.top = static_cast<uint16_t>(c.row - 3);
    so.launcher.bottom = static_cast<uint16_t>(c.row + 3);
    so.launcher.left = static_cast<uint16_t>(c.col - 3);
    so.launcher.right = static_cast<uint16_t>(c.col + 3);
    AdvanceRockets(so);
    EXPECT_EQ(rig.frame[at(c.row, c.col)], 201) << c.what;
    EXPECT_EQ(so.launcher.hit, c.hit ? 1 : 0) << c.what;
  }
}

// --- missile and bomb ----------------------------------------------------------------------------

class MissileTest : public ::testing::Test {
 protected:
  MissileTest() : rig("weapons_missile") {
    rig.sprite("m1.vcx", 24, 24, 11);
    for (int n = 1; n <= 4; ++n)
      rig.sprite("b" + std::to_string(n) + ".vcx", 24, 24, static_cast<uint8_t>(11 + n));
    for (int n = 1; n <= 5; ++n) rig.sprite("orb12ex" + std::to_string(n) + ".vcx", 8, 8, 30);
    for (int n = 1; n <= 3; ++n) rig.sprite("smoke" + std::to_string(n) + ".vcx", 8, 8, 40);
    Sortie& so = rig.so;
    so.weapons.missileLive = 1;
    so.weapons.missileNegX = -100;  // released at column 100, row 150
    so.weapons.missileNegY = -150;
    so.helicopter.negY = -100;
    so.scrollRow = 500;
  }
  ObjectRig rig;
};

TEST_F(MissileTest, FallsAsM1ShrinkingWithItsStepThenShowsTheFourExplosionFrames) {
  struct Case {
    uint8_t step;
    uint8_t colour;  // which picture
    int16_t s;       // the step it is drawn with
  };
  rig.so.helicopter.scale = 2;
  const Case cases[] = {{1, 11, 3},  {10, 11, 12}, {11, 12, 2},
                        {12, 13, 2}, {13, 14, 2},  {14, 15, 2}};
  for (const auto& c : cases) {
    rig.clearFrame();
    rig.so.weapons.missileStep = c.step;
    AdvanceMissile(rig.so);
    const long side = 24 / c.s;
    EXPECT_EQ(rig.count(c.colour), side * side) << int(c.step);
    // Band 1, column 1 shows at row MY - s - 1 - 5, column MX + 1 + 64.
    EXPECT_EQ(rig.frame[at(150 - c.s - 6, 165)], c.colour) << int(c.step);
  }
  EXPECT_EQ(rig.so.weapons.missileStep, 1);
  EXPECT_EQ(rig.so.weapons.missileLive, 0);
}

// The bomb released at row 160, column 100, at step 14 with s = 4: its last band and column
// (6, 6) fall on row 9, column 170, so the impact is tested at column 167, row 12; the target
// holds only that point.
TEST_F(MissileTest, BombImpactIsTestedAtStep14DrawnOrNot) {
  struct Case {
    const char* what;
    uint8_t step;
    int16_t heliNegY;
    bool drawn;
    bool hit;
  };
  const Case cases[] = {
      {"drawn", 14, -100, true, true},
      {"too high to draw", 14, 60, false, true},  // 140 + 60 is not below 200 - 24 / 4
      {"before the last step", 13, -100, true, false},
  };
  for (const auto& c : cases) {
    rig.clearFrame();
    Sortie& so = rig.so;
    so.helicopter.scale = 4;
    so.weapons.bombMode = 1;
    so.weapons.missileLive = 1;
    so.weapons.missileStep = c.step;
    so.helicopter.negY = c.heliNegY;
    so.weapons.missileNegY = -160;
    so.targets.destroyed.fill(0);
    so.targets.anyDestroyed = 0;
    rig.game.zoneTargets[1] = ZoneTarget{166, 511, 168, 513, 0};
    AdvanceMissile(so);
    // Band 1, column 1 shows at row 160 - 10 x step - 1 - 5, clear of the target's explosion.
    EXPECT_EQ(rig.frame[at(154 - 10 * c.step, 165)], c.drawn ? c.step + 1 : 0) << c.what;
    EXPECT_EQ(so.targets.destroyed[1], c.hit ? 1 : 0) << c.what;
    if (c.step == 14) {
      EXPECT_EQ(so.weapons.missileStep, 1) << c.what;
      EXPECT_EQ(so.weapons.missileLive, 0) << c.what;
      EXPECT_EQ(so.weapons.bombMode, 0) << c.what;
    }
  }
}

TEST_F(MissileTest, BombRisesTenRowsPerStep) {
  Sortie& so = rig.so;
  so.helicopter.scale = 4;
  so.weapons.bombMode = 1;
  for (uint8_t step = 1; step <= 3; ++step) {
    rig.clearFrame();
    so.weapons.missileStep = step;
    AdvanceMissile(so);
    // Band 1 of "m1.vcx" (s = step + 4) shows at row MY - 10 x step - 1 - 5.
    EXPECT_EQ(rig.frame[at(150 - 10 * step - 6, 165)], 11) << int(step);
  }
}

}  // namespace
}  // namespace zx
