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
constexpr uint8_t kBlack = 0;
constexpr uint8_t kOrangeRed = 1;
constexpr uint8_t kYellowWhite = 2;
constexpr Ramp kGrey{3, 16};
constexpr Ramp kGrass{19, 12};
constexpr Ramp kForest{31, 12};
constexpr Ramp kWater{43, 12};
constexpr Ramp kSand{55, 10};
constexpr Ramp kSoil{65, 10};
constexpr Ramp kWheat{75, 10};
constexpr Ramp kRoof{85, 10};
constexpr uint8_t kWhiteMark = 95;
constexpr uint8_t kYellowMark = 96;
constexpr uint8_t kOutline = 97;  // near-black blue, the outline of every sprite
constexpr uint8_t kLampRed = 98;
constexpr uint8_t kLampGreen = 99;
constexpr uint8_t kMenuBack = 100;
constexpr Ramp kOlive{101, 11};
constexpr Ramp kSteel{112, 8};
constexpr Ramp kTitle{120, 13};
constexpr Ramp kGlass{133, 7};
constexpr Ramp kMenuText{140, 13};
constexpr Ramp kFire{153, 16};
constexpr Ramp kSmoke{169, 16};
constexpr Ramp kConcrete{185, 10};
constexpr Ramp kRed{195, 6};
constexpr Ramp kRocket{201, 8};
constexpr Ramp kHeli{209, 12};
constexpr Ramp kCloud{221, 10};
constexpr Ramp kFrame{231, 11};
constexpr Ramp kEnemy{242, 13};
constexpr uint8_t kMarker = 255;
}  // namespace pal

using PaletteBytes = std::array<uint8_t, 768>;

// The whole palette, 6-bit components.
PaletteBytes buildPalette();

// The entry `steps` darker in the same ramp (the ramp's darkest entry at most); entries outside
// the ramps are kept.
uint8_t darker(uint8_t index, int steps);

}  // namespace zx::datagen
