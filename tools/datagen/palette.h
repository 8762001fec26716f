// The game palette "tt5.pal": where each colour ramp lives and the fixed entries the program
// draws with (menu, title, rocket streaks, marker dot).
#pragma once

#include <array>
#include <cstdint>

namespace zx::datagen {

// A run of palette entries from dark to light.
struct Ramp {
  uint8_t first;
  uint8_t count;
  // Entry for a brightness 0..1 (clamped).
  uint8_t at(double t) const {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    int k = static_cast<int>(t * (count - 1) + 0.5);
    return static_cast<uint8_t>(first + k);
  }
  uint8_t operator[](int k) const {
    if (k < 0) k = 0;
    if (k >= count) k = count - 1;
    return static_cast<uint8_t>(first + k);
  }
  uint8_t last() const { return static_cast<uint8_t>(first + count - 1); }
};

namespace pal {
// Fixed by the program: 0 (black, and the shadow of the menu's loss line), 1 and 2 (the loss
// line's passes), 100 (menu background), 124/128/132 (menu title), 144/148/152 (menu lines),
// 201..208 (rocket streaks), 231..241 (menu frame) and 255 (the enemy's marker dot). Every other
// entry is free for the pictures.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kOrangeRed = 1;
constexpr uint8_t kYellowWhite = 2;
constexpr Ramp kGrey{3, 14};
constexpr Ramp kGrass{17, 12};
constexpr Ramp kForest{29, 12};
constexpr Ramp kWater{41, 12};
constexpr Ramp kSand{53, 10};
constexpr Ramp kSoil{63, 10};
constexpr Ramp kWheat{73, 10};
constexpr Ramp kRoof{83, 10};
constexpr uint8_t kWhiteMark = 93;
constexpr uint8_t kYellowMark = 94;
constexpr uint8_t kOutline = 95;  // near-black blue, the outline of every sprite
constexpr uint8_t kLampRed = 96;
constexpr uint8_t kLampGreen = 97;
// Near-black for the full-screen pictures: they are drawn over the screen with 0 transparent,
// so their shadows must not use 0.
constexpr uint8_t kNearBlack = 98;
constexpr uint8_t kRotorDisc = 99;  // the pale blur of the player's turning rotor
constexpr uint8_t kMenuBack = 100;
constexpr Ramp kOlive{101, 10};
constexpr Ramp kSteel{111, 9};
constexpr Ramp kTitle{120, 13};
constexpr Ramp kGlass{133, 7};
constexpr Ramp kMenuText{140, 13};
constexpr Ramp kFire{153, 12};
constexpr Ramp kSmoke{165, 12};
constexpr Ramp kConcrete{177, 10};
constexpr Ramp kRed{187, 5};
constexpr Ramp kRock{192, 9};  // brown-grey: rocky ground, artillery smoke
constexpr Ramp kRocket{201, 8};
constexpr Ramp kHeli{209, 12};
constexpr Ramp kCloud{221, 10};  // cool white: clouds, snow
constexpr Ramp kFrame{231, 11};
constexpr Ramp kEnemy{242, 10};
constexpr Ramp kMarsh{252, 3};  // dull yellow-green reed beds
constexpr uint8_t kMarker = 255;
}  // namespace pal

using PaletteBytes = std::array<uint8_t, 768>;

// The whole palette, 6-bit components.
PaletteBytes buildPalette();

// The entry `steps` darker in the same ramp (the ramp's darkest entry at most); entries outside
// the ramps are kept.
uint8_t darker(uint8_t index, int steps);

}  // namespace zx::datagen
