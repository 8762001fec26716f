// The landscape "tt8.vcx" and the ground targets of "tt8.zon" placed on it.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace zx::datagen {

struct ZoneRect {
  uint16_t left, top, right, bottom;
};

struct TerrainResult {
  Image image;                  // 320 wide, kTerrainRows high
  std::vector<ZoneRect> zones;  // 20 targets, in terrain rows
};

constexpr int kTerrainRows = 4800;
// The landscape repeats after this many rows: rows kTerrainPeriod.. are rows 0.. again, so the
// jump of the scrolling window from row 1 to H - 320 is seamless.
constexpr int kTerrainPeriod = kTerrainRows - 320;

TerrainResult buildTerrain();

}  // namespace zx::datagen
