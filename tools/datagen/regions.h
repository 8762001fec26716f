// The regions the landscape travels through. The flight runs towards the first row of the
// terrain and wraps from row 1 to the end, so in flight order they are: the airfield and its
// farmland, forest and lakes, rocky hills with snow, marsh, the coast with the river's delta
// (across the wrap), the town, dry land, and back to the airfield.
#pragma once

#include <cstdint>

namespace zx::datagen {

enum class Region : uint8_t { kCoast, kMarsh, kRocky, kForest, kFarm, kDry, kTown };

struct RegionSpan {
  int firstRow;  // in rows of the repeating strip
  Region region;
  const char* name;
};

// The spans in row order; each runs to the next one's first row, the last to the end of the
// strip (where the first one goes on).
const RegionSpan* regionSpans(int& count);

// The region of a row (the straight border between spans).
Region regionOfRow(int y);
// The region of a pixel: the borders are torn by noise, about 40 rows either way.
Region regionAt(int x, int y);
// A value given per region, blended smoothly over `blendRows` either side of each border.
double perRegion(double y, const double (&values)[7], double blendRows = 70);

}  // namespace zx::datagen
