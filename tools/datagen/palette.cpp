#include "palette.h"

#include <initializer_list>
#include <vector>

namespace zx::datagen {
namespace {

struct Rgb {
  int r, g, b;
};

void put(PaletteBytes& p, int idx, Rgb c) {
  p[3 * idx] = static_cast<uint8_t>(c.r < 0 ? 0 : (c.r > 63 ? 63 : c.r));
  p[3 * idx + 1] = static_cast<uint8_t>(c.g < 0 ? 0 : (c.g > 63 ? 63 : c.g));
  p[3 * idx + 2] = static_cast<uint8_t>(c.b < 0 ? 0 : (c.b > 63 ? 63 : c.b));
}

// Fills a ramp by linear interpolation through evenly spaced colour stops (integer maths).
void ramp(PaletteBytes& p, Ramp r, std::initializer_list<Rgb> stopsList) {
  const std::vector<Rgb> stops(stopsList);
  const int segs = static_cast<int>(stops.size()) - 1;
  for (int k = 0; k < r.count; ++k) {
    // Position along the stops in 1/1000 units.
    const int pos = r.count == 1 ? 0 : k * segs * 1000 / (r.count - 1);
    int s = pos / 1000;
    if (s >= segs) s = segs - 1;
    const int t = pos - s * 1000;
    const Rgb a = stops[s], b = stops[s + 1];
    put(p, r.first + k,
        {a.r + ((b.r - a.r) * t + 500) / 1000, a.g + ((b.g - a.g) * t + 500) / 1000,
         a.b + ((b.b - a.b) * t + 500) / 1000});
  }
}

}  // namespace

uint8_t darker(uint8_t index, int steps) {
  constexpr Ramp kRamps[] = {pal::kGrey,     pal::kGrass, pal::kForest,   pal::kWater, pal::kSand,
                             pal::kSoil,     pal::kWheat, pal::kRoof,     pal::kOlive, pal::kSteel,
                             pal::kTitle,    pal::kGlass, pal::kMenuText, pal::kFire,  pal::kSmoke,
                             pal::kConcrete, pal::kRed,   pal::kHeli,     pal::kCloud, pal::kEnemy,
                             pal::kRock,     pal::kMarsh};
  for (const Ramp& r : kRamps) {
    if (index < r.first || index > r.last()) continue;
    const int k = index - r.first - steps;
    return r[k < 0 ? 0 : k];
  }
  return index;
}

PaletteBytes buildPalette() {
  PaletteBytes p{};
  put(p, pal::kBlack, {0, 0, 0});
  put(p, pal::kOrangeRed, {63, 22, 4});
  put(p, pal::kYellowWhite, {63, 62, 44});
  ramp(p, pal::kGrey, {{3, 3, 4}, {22, 23, 25}, {44, 45, 46}, {63, 63, 63}});
  ramp(p, pal::kGrass, {{6, 12, 3}, {14, 25, 6}, {26, 36, 10}, {42, 48, 22}});
  ramp(p, pal::kForest, {{2, 6, 3}, {5, 14, 6}, {10, 24, 9}, {22, 34, 13}});
  ramp(p, pal::kWater, {{2, 6, 16}, {5, 14, 28}, {12, 28, 40}, {34, 50, 58}});
  ramp(p, pal::kSand, {{24, 19, 11}, {40, 34, 21}, {55, 50, 36}});
  ramp(p, pal::kSoil, {{12, 7, 3}, {25, 16, 8}, {38, 27, 15}, {48, 38, 24}});
  ramp(p, pal::kWheat, {{26, 22, 7}, {42, 36, 12}, {56, 50, 24}});
  ramp(p, pal::kRoof, {{16, 5, 3}, {34, 12, 6}, {50, 24, 13}, {60, 40, 28}});
  put(p, pal::kWhiteMark, {60, 60, 56});
  put(p, pal::kYellowMark, {60, 52, 10});
  put(p, pal::kOutline, {3, 3, 6});
  put(p, pal::kNearBlack, {1, 1, 2});
  put(p, pal::kRotorDisc, {50, 54, 58});
  put(p, pal::kLampRed, {63, 8, 8});
  put(p, pal::kLampGreen, {16, 63, 20});
  put(p, pal::kMenuBack, {2, 4, 16});
  ramp(p, pal::kOlive, {{5, 7, 3}, {14, 17, 7}, {26, 29, 14}, {42, 44, 28}});
  ramp(p, pal::kSteel, {{6, 8, 12}, {20, 24, 30}, {40, 44, 50}, {58, 60, 63}});
  // Title: deep bronze to bright gold (124, 128, 132 are the title's three passes).
  ramp(p, pal::kTitle, {{14, 6, 2}, {36, 18, 4}, {54, 36, 8}, {63, 52, 20}, {63, 63, 50}});
  ramp(p, pal::kGlass, {{2, 6, 10}, {8, 20, 28}, {22, 40, 48}, {48, 60, 63}});
  // Menu lines: a cool ramp, 144 dark cyan, 148 light cyan, 152 near white.
  ramp(p, pal::kMenuText, {{4, 10, 20}, {10, 26, 38}, {24, 46, 56}, {58, 63, 63}});
  ramp(p, pal::kFire,
       {{10, 2, 2}, {36, 4, 1}, {58, 18, 0}, {63, 38, 2}, {63, 56, 14}, {63, 63, 52}});
  ramp(p, pal::kSmoke, {{5, 5, 5}, {18, 17, 16}, {34, 33, 31}, {52, 51, 49}});
  ramp(p, pal::kConcrete, {{18, 18, 16}, {34, 33, 30}, {50, 49, 45}, {60, 59, 55}});
  ramp(p, pal::kRed, {{20, 2, 2}, {44, 6, 4}, {63, 24, 16}});
  // Rocket streaks, 201 the pixel nearest the muzzle, 208 the farthest: a dark red smoke trail,
  // an orange to white-hot flame, and a dark rocket body at the front. Light and dark together
  // read on snow as on forest.
  put(p, 201, {22, 4, 2});
  put(p, 202, {48, 10, 2});
  put(p, 203, {63, 30, 0});
  put(p, 204, {63, 50, 6});
  put(p, 205, {63, 63, 40});
  put(p, 206, {63, 63, 63});
  put(p, 207, {30, 32, 36});
  put(p, 208, {6, 6, 10});
  // The player's helicopter: a cool light grey-blue no ground has, from navy shadows to white.
  ramp(p, pal::kHeli, {{4, 6, 12}, {16, 21, 32}, {34, 41, 52}, {50, 55, 60}, {62, 63, 63}});
  ramp(p, pal::kCloud, {{30, 34, 40}, {44, 47, 52}, {55, 57, 60}, {63, 63, 63}});
  // Menu frame: a bevelled steel band, dark at both edges, bright in the middle.
  ramp(p, pal::kFrame,
       {{10, 12, 18}, {28, 30, 38}, {52, 54, 60}, {63, 63, 63}, {40, 42, 50}, {14, 16, 24}});
  ramp(p, pal::kEnemy, {{10, 3, 3}, {26, 8, 6}, {42, 16, 10}, {54, 30, 20}, {62, 50, 40}});
  ramp(p, pal::kRock, {{8, 7, 6}, {20, 18, 15}, {34, 31, 27}, {50, 47, 42}});
  ramp(p, pal::kMarsh, {{18, 20, 8}, {30, 32, 14}, {42, 42, 22}});
  // The enemy's marker dot: the deep red of the enemy's own hull.
  put(p, pal::kMarker, {36, 8, 5});
  return p;
}

}  // namespace zx::datagen
