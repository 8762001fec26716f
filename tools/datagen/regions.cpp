/*
 * Finds the region of a row or pixel of the repeating terrain strip and blends per-region values
 * across the borders. Lookups wrap the row first, so rows before 0 or past the end are accepted.
 * regionAt shifts the row by noise before the lookup, while perRegion keeps the straight borders.
 */
#include "regions.h"

#include "mathx.h"
#include "terrain.h"

namespace zx::datagen {
namespace {

constexpr int kP = kTerrainPeriod;

// spanOf relies on the first rows rising from 0.
constexpr RegionSpan kSpans[] = {
    {0, Region::kCoast, "coast and delta"},
    {600, Region::kMarsh, "marsh"},
    {950, Region::kRocky, "rocky hills"},
    {1550, Region::kForest, "forest and lakes"},
    {2200, Region::kFarm, "airfield and farmland"},
    {2950, Region::kDry, "dry land"},
    {3600, Region::kTown, "town"},
    {4250, Region::kCoast, "coast and delta"},
};
constexpr int kSpanCount = static_cast<int>(sizeof kSpans / sizeof kSpans[0]);

int wrapRow(int y) {
  return ((y % kP) + kP) % kP;
}

int spanOf(int y) {
  y = wrapRow(y);
  int k = 0;
  while (k + 1 < kSpanCount && kSpans[k + 1].firstRow <= y) ++k;
  return k;
}

}  // namespace

const RegionSpan* regionSpans(int& count) {
  count = kSpanCount;
  return kSpans;
}

Region regionOfRow(int y) {
  return kSpans[spanOf(y)].region;
}

Region regionAt(int x, int y) {
  const double tear = 80 * (fbm(x, y, 40, 3, 7001, 0, kP) - 0.5) + 12 * dsin(x * 0.05 + y * 0.01);
  return regionOfRow(y + static_cast<int>(tear));
}

double perRegion(double y, const double (&values)[7], double blendRows) {
  const int yi = wrapRow(static_cast<int>(std::floor(y)));
  const int k = spanOf(yi);
  const int start = kSpans[k].firstRow;
  const int end = k + 1 < kSpanCount ? kSpans[k + 1].firstRow : kP;
  // The values are indexed by Region number, not by span order, so both coast spans share one
  // value.
  const double own = values[static_cast<int>(kSpans[k].region)];
  const int prev = (k + kSpanCount - 1) % kSpanCount, next = (k + 1) % kSpanCount;
  const double before = values[static_cast<int>(kSpans[prev].region)];
  const double after = values[static_cast<int>(kSpans[next].region)];
  const double fromStart = yi - start, toEnd = end - yi;
  // With 70 blend rows, row 600 passes 0.5 to smooth and row 599 passes 0.5 + 1/140 from its own
  // side, so the two blends meet at the border.
  if (fromStart < blendRows) return lerp(before, own, smooth(0.5 + fromStart / (2 * blendRows)));
  if (toEnd < blendRows) return lerp(after, own, smooth(0.5 + toEnd / (2 * blendRows)));
  return own;
}

}  // namespace zx::datagen
