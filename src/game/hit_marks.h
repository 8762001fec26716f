// What the game tested in a frame, in screen columns and rows: the boxes and points of its hit
// tests, noted by the tests themselves and completed by the game loop as it presents the frame,
// and the hit-box view's drawing of them (hitShapes). The game's tests are strict, so a box's own
// edges (left, top, right, bottom) never count as inside it. Nothing of the game reads them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/hit_boxes.h"

namespace zx {

using platform::HitPoint;
using platform::HitRect;

struct HitMarks {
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

// The colours of the hit-box view.
namespace hit_colours {
constexpr uint32_t kHeli = 0x00FF00;            // the helicopter's box
constexpr uint32_t kMuzzle = 0xFFFFFF;          // the gun muzzle (a plus of arm 1)
constexpr uint32_t kEnemySameLevel = 0xFF0000;  // an enemy at the helicopter's level
constexpr uint32_t kEnemyGunLevel = 0xFFA000;   // an enemy the gun can hit, not at the level
constexpr uint32_t kEnemyOther = 0xFFFF00;      // an enemy at another depth
constexpr uint32_t kNotDrawn = 0x909090;        // an enemy or launcher box kept from an earlier
                                                // frame: still tested by every shot
constexpr uint32_t kLauncher = 0xFF00FF;
constexpr uint32_t kTarget = 0x00FFFF;
constexpr uint32_t kTargetDestroyed = 0x0060FF;  // drawn with a second box 2 pixels inside
constexpr uint32_t kHazard = 0xFF8000;           // flak burst and artillery puffs
constexpr uint32_t kTestPoint = 0xFFFFFF;        // a hazard's test point (a plus of arm 2)
constexpr uint32_t kImpact = 0xFF4040;           // a missile's or bomb's impact (plus, arm 3)
constexpr uint32_t kRocket = 0xFFFFFF;           // each tested rocket pixel
}  // namespace hit_colours

// The hit-box view's shapes of `marks`, bottom first: the ground targets (a destroyed one with a
// second box 2 pixels inside), the launcher, the enemy, its collision points, the hazards with
// their test points, the helicopter, its muzzle, the rocket pixels and the impact. A target's
// empty record and an empty launcher or enemy box are left out. Not valid when `marks` is not.
platform::HitShapes hitShapes(const HitMarks& marks);

}  // namespace zx
