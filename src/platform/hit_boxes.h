// What the game tested in the frame just presented, in screen columns and rows: the boxes and
// points of its hit tests, for a view that draws them over the picture. The game's tests are
// strict, so a box's own edges (left, top, right, bottom) never count as inside it. Written by the
// game loop as it presents a frame; nothing of the game reads it.
#pragma once

#include <array>
#include <cstdint>

namespace zx::platform {

struct HitRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const HitRect&) const = default;
};

struct HitPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const HitPoint&) const = default;
};

struct HitBoxes {
  static constexpr int kMaxEnemies = 2;  // the two tanks
  static constexpr int kMaxHazards = 8;  // six artillery puffs and a flak burst
  static constexpr int kMaxRocketPoints = 32;
  static constexpr int kTargets = 20;

  bool valid = false;  // the screen shows a frame of flight

  HitRect heli;     // heliLeft, heliTop, heliRight, heliBottom
  HitPoint muzzle;  // gunOrigin as a column and a row

  // The enemy box the gun and the rockets test (enemyOffset read signed, enemyCols, enemyRows):
  // tested at every shot, whether or not a craft was drawn in this frame.
  HitRect enemy;
  bool enemyDrawn = false;      // a craft or tank was drawn this frame
  bool enemySameLevel = false;  // its depth step is the helicopter's level: a collision counts
  bool enemyGunLevel = false;   // the gun can hit it at this depth
  // The points the collision tests used (the centre column and bottom row of each craft drawn at
  // the helicopter's level).
  int collisions = 0;
  std::array<HitPoint, kMaxEnemies> collision{};

  // The launcher box (launcherLeft ... launcherBottom) the gun and the rockets test, kept from the
  // last drawing of the ground-to-air missile.
  bool launcherDrawn = false;  // drawn this frame
  HitRect launcher;

  struct Target {
    HitRect box;  // the zone file's rectangle, its rows shifted by the scroll row
    bool destroyed = false;
  };
  std::array<Target, kTargets> targets{};

  struct Hazard {
    HitRect drawn;  // where its picture was drawn
    HitPoint test;  // the one point tested against the helicopter's box
  };
  int hazards = 0;
  std::array<Hazard, kMaxHazards> hazard{};

  bool impactTested = false;  // a missile or bomb at its last step
  HitPoint impact;

  int rocketPoints = 0;
  std::array<HitPoint, kMaxRocketPoints> rocket{};
};

}  // namespace zx::platform
