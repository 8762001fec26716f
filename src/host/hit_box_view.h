// The hit-box view: the boxes and points the game tested in a frame, drawn over a copy of the
// screen (0x00RRGGBB pixels, 320 x 200), never into video memory. A box is drawn on its own edges,
// which the game's strict tests leave outside it; everything off the screen is clipped.
#pragma once

#include <cstdint>

#include "platform/hit_boxes.h"

namespace zx::host {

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

// Draws `boxes` over `pixels` (width x height, rows top to bottom); nothing when they are not
// valid.
void drawHitBoxes(const platform::HitBoxes& boxes, uint32_t* pixels, int width, int height);

}  // namespace zx::host
