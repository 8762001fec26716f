// The landscape: a journey through the regions of regions.h, each with its own ground and
// features. A river winds through most of them: it narrows to a stream in the hills, dries up in
// the dry land, widens in the marsh and parts into the channels of a delta at the coast. Roads
// cross it on bridges; the town has its streets, squares and a rail yard, the coast its docks,
// the farmland the airfield where the helicopter takes off. Gun and missile sites stand near the
// stretches where the hazards fire, and twenty military targets belong to their regions.
//
// Everything is drawn on a strip that repeats vertically every kTerrainPeriod rows (all
// noise is periodic and every shape wraps), then the first 320 rows are copied below the end.
#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "mathx.h"
#include "palette.h"
#include "regions.h"
#include "rng.h"

namespace zx::datagen {
namespace {

constexpr int kW = 320;
constexpr int kP = kTerrainPeriod;

int wrapY(int y) {
  return ((y % kP) + kP) % kP;
}

// Periodic sine of the row: n whole waves over the period.
double wave(double y, int n, double phase) {
  return dsin(2 * kPi * n * y / kP + phase);
}

// What each pixel is made of.
enum class Kind : uint8_t { kGround, kForest, kWater, kBank, kRoad, kBuilt, kField, kSea };

class Ground {
 public:
  Ground() : ramp_(kW * kP), v_(kW * kP, 0.5f), crisp_(kW * kP, 0), kind_(kW * kP, 0) {}

  size_t at(int x, int y) const { return static_cast<size_t>(wrapY(y)) * kW + x; }
  bool inX(int x) const { return x >= 0 && x < kW; }

  void set(int x, int y, Ramp r, double v, Kind k, bool crisp = false) {
    if (!inX(x)) return;
    const size_t i = at(x, y);
    ramp_[i] = r;
    v_[i] = static_cast<float>(v);
    crisp_[i] = crisp ? 1 : 0;
    kind_[i] = static_cast<uint8_t>(k);
  }
  void shade(int x, int y, double dv) {
    if (!inX(x)) return;
    const size_t i = at(x, y);
    v_[i] = static_cast<float>(v_[i] + dv);
  }
  Kind kind(int x, int y) const {
    return inX(x) ? static_cast<Kind>(kind_[at(x, y)]) : Kind::kGround;
  }
  Ramp ramp(int x, int y) const { return ramp_[at(x, y)]; }

  uint8_t colour(int x, int y) const {
    const size_t i = at(x, y);
    const Ramp r = ramp_[i];
    double v = v_[i];
    if (crisp_[i]) return r.at(v);
    v = clamp01(v) * (r.count - 1);
    int k = static_cast<int>(std::floor(v));
    if (v - k > bayer4(x, y)) ++k;
    return r[k];
  }

 private:
  std::vector<Ramp> ramp_;
  std::vector<float> v_;
  std::vector<uint8_t> crisp_;
  std::vector<uint8_t> kind_;
};

// ---- the river and the main road -------------------------------------------------------------

// Order of the per-region tables: coast, marsh, rocky, forest, farm, dry, town.
constexpr double kRiverWidth[7] = {0.75, 1.7, 0.4, 1.1, 1.0, 0.0, 1.15};
constexpr double kDryBed[7] = {0, 0, 0, 0, 0, 1, 0};
constexpr double kDelta[7] = {1, 0, 0, 0, 0, 0, 0};
constexpr double kSeaReach[7] = {1, 0, 0, 0, 0, 0, 0};
constexpr double kRelief[7] = {8, 5, 22, 9, 9, 6, 0};
constexpr double kHighlands[7] = {0, 0, 1, 0, 0, 0, 0};
constexpr double kWoods[7] = {0.62, 0.64, 0.6, 0.3, 0.55, 2, 2};

double riverHalfWidth(double y) {
  return (13 + 4 * wave(y, 11, 0.5) + 3 * wave(y, 5, 2.0)) * perRegion(y, kRiverWidth);
}
// The river's channels: one, or at the coast three, spreading apart.
double channelX(double y, int k) {
  return 160 + 95 * wave(y, 3, 0.27) + 25 * wave(y, 8, 1.3) +
         (k - 1) * perRegion(y, kDelta, 110) * (26 + 22 * wave(y, 9 + 4 * k, 2.1 * k));
}
double riverX(double y) {
  return channelX(y, 1);
}
// The sea lies left of this column (off the picture outside the coast).
double coastX(double y) {
  return -40 + perRegion(y, kSeaReach, 140) * (170 + 35 * wave(y, 13, 0.4) + 15 * wave(y, 31, 1.1));
}
double roadX(double y) {
  return 232 + 55 * wave(y, 2, 2.2) + 18 * wave(y, 7, 0.3);
}

// Horizontal distance scaled to the true distance from a curve x = f(y).
double curveDistance(double x, double y, const std::function<double(double)>& f) {
  const double slope = (f(y + 1) - f(y - 1)) / 2;
  return std::fabs(x - f(y)) / std::sqrt(1 + slope * slope);
}

// ---- areas kept free of fields, forest and roads -----------------------------------------------

struct Box {
  int x0, y0, x1, y1;  // inclusive, rows in period coordinates
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The airfield: the take-off pad lies where the zoom of the take-off draws the helicopter.
constexpr Box kAirfield{112, 2380, 316, 2790};

// ---- building blocks ----------------------------------------------------------------------

void shadowRect(Ground& g, int x0, int y0, int x1, int y1, int off, double amount) {
  for (int y = y0 + off; y <= y1 + off; ++y)
    for (int x = x0 + off; x <= x1 + off; ++x)
      if (!(x <= x1 && y <= y1)) g.shade(x, y, -amount);
}

void shadowDisc(Ground& g, double cx, double cy, double r, int off, double amount) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r) + off + 1; ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r) + off + 1; ++x) {
      const double dx = x + 0.5 - cx - off, dy = y + 0.5 - cy - off;
      const double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r && ex * ex + ey * ey > r * r) g.shade(x, y, -amount);
    }
}

// A flat rectangle of one material.
void fillRect(Ground& g, int x0, int y0, int x1, int y1, Ramp r, double v, Kind k, bool crisp) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) g.set(x, y, r, v, k, crisp);
}

// A house: a pitched roof split along its ridge, lit on the upper-left half, with a shadow.
void house(Ground& g, int x0, int y0, int w, int h, Ramp roof, bool ridgeAcross) {
  shadowRect(g, x0, y0, x0 + w - 1, y0 + h - 1, 3, 0.3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v;
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (ridgeAcross) {
        const int mid = h / 2;
        v = y < mid ? 0.72 : 0.42;
        if (y == mid || y == mid - 1) v = 0.85;
      } else {
        const int mid = w / 2;
        v = x < mid ? 0.72 : 0.42;
        if (x == mid || x == mid - 1) v = 0.85;
      }
      if (edge) v = 0.12;
      g.set(x0 + x, y0 + y, roof, v, Kind::kBuilt, true);
    }
}

// A flat-roofed block (concrete), with a lighter rim.
void block(Ground& g, int x0, int y0, int w, int h, Ramp r, double v) {
  shadowRect(g, x0, y0, x0 + w - 1, y0 + h - 1, 3, 0.32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double vv = v;
      if (x == 0 || y == 0) vv = v + 0.2;
      if (x == w - 1 || y == h - 1) vv = v - 0.25;
      g.set(x0 + x, y0 + y, r, vv, Kind::kBuilt, true);
    }
}

// A round tank or dome lit from the top left.
void dome(Ground& g, double cx, double cy, double r, Ramp ramp, double base, bool ring) {
  shadowDisc(g, cx, cy, r, 3, 0.32);
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      const double nz = std::sqrt(1 - d2);
      double v = base + 0.45 * (-0.55 * dx - 0.6 * dy + 0.6 * nz) - 0.1;
      if (d2 > 0.78) v = base - 0.35;
      if (ring && d2 > 0.25 && d2 < 0.36) v -= 0.15;
      g.set(x, y, ramp, v, Kind::kBuilt, true);
    }
}

// A sand or earth ring around a gun or launcher.
void revetment(Ground& g, double cx, double cy, double r0, double r1) {
  for (int y = static_cast<int>(cy - r1) - 1; y <= static_cast<int>(cy + r1) + 1; ++y)
    for (int x = static_cast<int>(cx - r1) - 1; x <= static_cast<int>(cx + r1) + 1; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > r1) continue;
      if (d < r0) {
        g.set(x, y, pal::kSoil, 0.35 + 0.1 * valueNoise(x, y, 3, 77), Kind::kBuilt);
        continue;
      }
      const double t = (d - r0) / (r1 - r0);  // 0 inner edge, 1 outer edge
      // The outer slope faces out, the inner slope faces in: light them from the top left.
      const double facing = (-(dx + dy) / (d + 0.01)) * (t < 0.5 ? -1 : 1);
      g.set(x, y, pal::kSand, 0.55 + 0.3 * facing, Kind::kBuilt, true);
    }
}

// A gun seen from above: a round mount and a barrel pointing up the screen to the right.
void gun(Ground& g, double cx, double cy, double dirX, double dirY) {
  dome(g, cx, cy, 4.5, pal::kOlive, 0.55, false);
  for (int t = 3; t < 13; ++t)
    for (int w = -1; w <= 0; ++w) {
      const int x = static_cast<int>(cx + dirX * t) + w, y = static_cast<int>(cy + dirY * t);
      g.set(x, y, pal::kOlive, w == -1 ? 0.55 : 0.25, Kind::kBuilt, true);
      g.shade(x + 2, y + 2, -0.25);
    }
}

// ---- targets ------------------------------------------------------------------------------

enum class Target {
  kBunker,
  kFuelDepot,
  kRadar,
  kSamSite,
  kHangar,
  kBridge,
  kAmmoDump,
  kCommand,
  kDocks,
  kRailYard
};

ZoneRect bunker(Ground& g, int x, int y) {
  const int w = 30, h = 22;
  shadowRect(g, x, y, x + w - 1, y + h - 1, 4, 0.35);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      // A low rounded block: shade by the distance to the nearest edge, lit from the top left.
      const int dl = xx, dr = w - 1 - xx, dt = yy, db = h - 1 - yy;
      const int d = std::min({dl, dr, dt, db});
      double v = 0.6;
      if (d < 5) {
        if (d == dl || d == dt)
          v = 0.6 + 0.06 * (5 - d);
        else
          v = 0.6 - 0.08 * (5 - d);
      }
      if (d == 0) v = 0.1;
      g.set(x + xx, y + yy, pal::kConcrete, v, Kind::kBuilt, true);
    }
  // Firing slit and camouflage.
  fillRect(g, x + 8, y + h - 6, x + w - 9, y + h - 5, pal::kGrey, 0.05, Kind::kBuilt, true);
  for (int k = 0; k < 5; ++k) {
    const int cx = x + 6 + (k * 7) % (w - 10), cy = y + 5 + (k * 5) % (h - 12);
    for (int yy = -2; yy <= 2; ++yy)
      for (int xx = -3; xx <= 3; ++xx)
        if (xx * xx + 2 * yy * yy < 9)
          g.set(cx + xx, cy + yy, pal::kOlive, 0.45, Kind::kBuilt, true);
  }
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
          static_cast<uint16_t>(y + h)};
}

ZoneRect fuelDepot(Ground& g, int x, int y) {
  const int w = 44, h = 34;
  fillRect(g, x, y, x + w - 1, y + h - 1, pal::kSand, 0.45, Kind::kBuilt, false);
  for (int xx = 0; xx < w; ++xx) {
    g.set(x + xx, y, pal::kSand, 0.75, Kind::kBuilt, true);
    g.set(x + xx, y + h - 1, pal::kSand, 0.25, Kind::kBuilt, true);
  }
  for (int yy = 0; yy < h; ++yy) {
    g.set(x, y + yy, pal::kSand, 0.75, Kind::kBuilt, true);
    g.set(x + w - 1, y + yy, pal::kSand, 0.25, Kind::kBuilt, true);
  }
  dome(g, x + 11, y + 11, 8, pal::kConcrete, 0.7, true);
  dome(g, x + 31, y + 11, 8, pal::kConcrete, 0.7, true);
  dome(g, x + 11, y + 25, 6, pal::kRoof, 0.6, false);
  dome(g, x + 29, y + 25, 6, pal::kRoof, 0.6, false);
  for (int xx = 4; xx < w - 4; ++xx) g.set(x + xx, y + 18, pal::kGrey, 0.3, Kind::kBuilt, true);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
          static_cast<uint16_t>(y + h)};
}

ZoneRect radar(Ground& g, int x, int y) {
  const int w = 34, h = 34;
  // A gravel compound inside the fence.
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      g.set(x + xx, y + yy, pal::kConcrete, 0.4 + 0.08 * valueNoise(x + xx, y + yy, 2, 79),
            Kind::kBuilt);
  // Fence.
  for (int k = 0; k < w; ++k) {
    g.set(x + k, y, pal::kGrey, 0.75, Kind::kBuilt, k % 2 == 0);
    g.set(x + k, y + h - 1, pal::kGrey, 0.75, Kind::kBuilt, k % 2 == 0);
    g.set(x, y + k, pal::kGrey, 0.75, Kind::kBuilt, k % 2 == 0);
    g.set(x + w - 1, y + k, pal::kGrey, 0.75, Kind::kBuilt, k % 2 == 0);
  }
  block(g, x + 4, y + 20, 14, 10, pal::kConcrete, 0.55);
  dome(g, x + 22, y + 13, 9, pal::kGrey, 0.8, false);
  dome(g, x + 22, y + 13, 5, pal::kGrey, 0.45, false);
  g.set(x + 22, y + 13, pal::kRed, 0.9, Kind::kBuilt, true);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
          static_cast<uint16_t>(y + h)};
}

// A launcher with two missiles, pointing up the screen.
void launcher(Ground& g, int cx, int cy) {
  fillRect(g, cx - 5, cy - 4, cx + 5, cy + 6, pal::kOlive, 0.45, Kind::kBuilt, true);
  shadowRect(g, cx - 5, cy - 4, cx + 5, cy + 6, 2, 0.3);
  for (int m = -1; m <= 1; m += 2)
    for (int t = -9; t <= 5; ++t) {
      const int x = cx + m * 3;
      g.set(x, cy + t, pal::kGrey, t < -7 ? 0.55 : 0.95, Kind::kBuilt, true);
      g.set(x + 1, cy + t, pal::kGrey, 0.65, Kind::kBuilt, true);
      g.shade(x + 3, cy + t + 2, -0.25);
    }
}

ZoneRect samSite(Ground& g, int x, int y) {
  const int s = 40;
  revetment(g, x + s / 2.0, y + s / 2.0, 12, 19);
  launcher(g, x + s / 2, y + s / 2);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + s),
          static_cast<uint16_t>(y + s)};
}

ZoneRect hangar(Ground& g, int x, int y) {
  const int w = 46, h = 32;
  shadowRect(g, x, y, x + w - 1, y + h - 1, 5, 0.35);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      // An arched roof running up the screen: lit on its left flank.
      const double u = (xx + 0.5) / w * 2 - 1;
      double v = 0.55 - 0.45 * u + 0.1 * std::sqrt(std::max(0.0, 1 - u * u));
      if (yy % 6 == 0) v -= 0.12;
      if (xx == 0 || xx == w - 1 || yy == 0 || yy == h - 1) v = 0.1;
      g.set(x + xx, y + yy, pal::kSteel, v, Kind::kBuilt, true);
    }
  fillRect(g, x + 8, y + h - 2, x + w - 9, y + h - 1, pal::kGrey, 0.08, Kind::kBuilt, true);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
          static_cast<uint16_t>(y + h)};
}

ZoneRect ammoDump(Ground& g, int x, int y) {
  const int w = 40, h = 28;
  fillRect(g, x, y, x + w - 1, y + h - 1, pal::kSoil, 0.5, Kind::kBuilt, false);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) block(g, x + 3 + c * 9, y + 3 + r * 8, 7, 6, pal::kOlive, 0.55);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
          static_cast<uint16_t>(y + h)};
}

ZoneRect commandPost(Ground& g, int x, int y) {
  const int w = 40, h = 30;
  fillRect(g, x, y, x + w - 1, y + h - 1, pal::kSand, 0.4, Kind::kBuilt, false);
  house(g, x + 3, y + 3, 16, 11, pal::kOlive, false);
  house(g, x + 22, y + 3, 14, 11, pal::kOlive, false);
  block(g, x + 6, y + 17, 26, 9, pal::kConcrete, 0.5);
  // Aerial mast.
  for (int k = 0; k < 8; ++k) g.set(x + 34, y + 17 + k, pal::kGrey, 0.9, Kind::kBuilt, true);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + w),
          static_cast<uint16_t>(y + h)};
}

// ---- the builder --------------------------------------------------------------------------

class Builder {
 public:
  TerrainResult run() {
    region_.resize(static_cast<size_t>(kW) * kP);
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) region_[static_cast<size_t>(y) * kW + x] = regionAt(x, y);
    baseLand();
    fields();
    forest();
    lakes();
    river();
    sea();
    town();
    crossRoads_ = {420, 830, 1320, 1900, 2240, 3200, 3440};
    roads();
    airfield();
    sites();
    villages();
    targets();
    checkTargetsOnFeatures();
    hills();
    TerrainResult out;
    out.image = Image(kW, kTerrainRows);
    for (int y = 0; y < kTerrainRows; ++y)
      for (int x = 0; x < kW; ++x) out.image.px[static_cast<size_t>(y) * kW + x] = g_.colour(x, y);
    out.zones = zones_;
    return out;
  }

 private:
  double moisture(int x, int y) const { return fbm(x, y, 64, 4, 11, 0, kP); }
  double elevation(int x, int y) const { return fbm(x, y, 128, 5, 12, 0, kP); }

  Region region(int x, int y) const {
    return region_[static_cast<size_t>(wrapY(y)) * kW + std::clamp(x, 0, kW - 1)];
  }

  void baseLand() {
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) {
        const double n = fbm(x, y, 16, 3, 13, 0, kP);
        const double m = moisture(x, y);
        switch (region(x, y)) {
          case Region::kMarsh: {
            // Reed beds in dull yellow-green, combed by the wind, on dark wet ground.
            const double reeds = fbm(x * 0.5, y * 2.0, 10, 2, 14, 0, kP);
            if (reeds > 0.5)
              g_.set(x, y, pal::kMarsh, 0.3 + 0.9 * (reeds - 0.5) + 0.2 * (n - 0.5), Kind::kGround);
            else
              g_.set(x, y, pal::kOlive, 0.38 + 0.25 * (n - 0.5), Kind::kGround);
            break;
          }
          case Region::kRocky: {
            const double e = elevation(x, y);
            const double patchy = fbm(x, y, 9, 2, 24, 0, kP);
            // The snow line rises towards the hills' borders, so that snow lies only on the
            // heights well inside them.
            const double snowLine = 0.6 + 0.3 * (1 - perRegion(y, kHighlands, 130));
            if (e > snowLine + 0.08 * (patchy - 0.5))
              g_.set(x, y, pal::kCloud, 0.45 + 0.5 * (patchy - 0.5) + 2 * (e - 0.6), Kind::kGround);
            else if (e > snowLine - 0.04 && patchy > 0.55)
              g_.set(x, y, pal::kCloud, 0.25 + 0.3 * (patchy - 0.55), Kind::kGround);
            else if (e < 0.38 && m > 0.55)
              g_.set(x, y, pal::kGrass, 0.25 + 0.3 * (n - 0.5), Kind::kGround);
            else if (hash3(x / 3, y / 3, 26) % 41 == 0)
              g_.set(x, y, pal::kRock, 0.85, Kind::kGround);  // boulders
            else
              g_.set(x, y, pal::kRock, 0.5 + 0.45 * (n - 0.5) + 0.2 * (e - 0.5), Kind::kGround);
            break;
          }
          case Region::kDry: {
            // Dunes: long ripples bent by noise, with patches of baked earth.
            const double bend = fbm(x, y, 60, 2, 15, 0, kP);
            const double ripple = dsin(x * 0.11 + y * 0.07 + 9 * bend);
            const double e = elevation(x, y);
            if (e > 0.66)
              // Mesas of bare rock with a dark rim.
              g_.set(x, y, pal::kRock, e > 0.672 ? 0.62 + 0.3 * (n - 0.5) : 0.38, Kind::kGround);
            else if (m < 0.36)
              g_.set(x, y, pal::kSoil, 0.72 + 0.15 * (n - 0.5), Kind::kGround);
            else
              g_.set(
                  x, y, ripple > -0.2 ? pal::kSand : pal::kWheat,
                  ripple > -0.2 ? 0.45 + 0.35 * ripple + 0.15 * (n - 0.5) : 0.55 + 0.1 * (n - 0.5),
                  Kind::kGround);
            // Scrub.
            if (hash3(x, y, 25) % 71 == 0 && e < 0.58)
              g_.set(x, y, pal::kOlive, 0.3, Kind::kGround);
            break;
          }
          case Region::kTown:
            g_.set(x, y, pal::kConcrete, 0.42 + 0.08 * (n - 0.5), Kind::kGround);
            break;
          case Region::kCoast:
            // Dune grass behind the beaches, sand showing through.
            if (n > 0.58)
              g_.set(x, y, pal::kSand, 0.6 + 0.3 * (n - 0.58), Kind::kGround);
            else
              g_.set(x, y, pal::kGrass, 0.5 + 0.3 * (n - 0.5), Kind::kGround);
            break;
          default:
            g_.set(x, y, pal::kGrass, 0.42 + 0.3 * (n - 0.5) + 0.15 * (m - 0.5), Kind::kGround);
            break;
        }
      }
  }

  // Forest and lakes: lakes where the ground is low; in the marsh, pools of open water.
  void lakes() {
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) {
        const Region r = region(x, y);
        if (r != Region::kForest && r != Region::kMarsh) continue;
        const double low = fbm(x, y, r == Region::kForest ? 70 : 22, 3, 16, 0, kP);
        const double level = r == Region::kForest ? 0.64 : 0.6;
        if (low > level) {
          const double depth = clamp01((low - level) * 8);
          double v = 0.55 - 0.35 * depth + 0.08 * (valueNoise(x, y, 3, 17) - 0.5);
          if (hash3(x, y, 18) % 131 == 0 && depth > 0.3) v = 0.95;
          g_.set(x, y, pal::kWater, v, Kind::kWater);
        } else if (low > level - 0.025 && r == Region::kForest) {
          g_.set(x, y, pal::kSand, 0.5 + 0.2 * (valueNoise(x, y, 3, 19) - 0.5), Kind::kBank);
        }
      }
  }

  // The sea left of the coast line: deep water, lighter shallows, a line of surf and a beach.
  void sea() {
    for (int y = 0; y < kP; ++y) {
      const double cx = coastX(y);
      if (cx < -10) continue;
      for (int x = 0; x < kW; ++x) {
        const double edge = cx + 8 * (fbm(x, y, 12, 2, 21, 0, kP) - 0.5);
        const double d = edge - x;  // > 0 out at sea
        if (d > 0) {
          const double swell = dsin(y * 0.35 + x * 0.12 + 4 * valueNoise(x, y, 9, 22));
          double v = 0.42 - 0.3 * clamp01(d / 60) + 0.08 * swell;
          if (d < 3 || (d < 9 && swell > 0.8)) {
            g_.set(x, y, pal::kCloud, d < 3 ? 0.75 : 0.4, Kind::kSea);
            continue;
          }
          if (d < 14) v += 0.18;
          g_.set(x, y, pal::kWater, v, Kind::kSea);
        } else if (d > -9) {
          g_.set(x, y, pal::kSand, 0.72 + 0.15 * (valueNoise(x, y, 3, 23) - 0.5) + 0.02 * d,
                 Kind::kBank);
        }
      }
    }
  }

  // The town: a grid of streets, blocks of houses and flat-roofed buildings, squares with trees
  // and a fountain, a park, quays along the river and a railway to the rail yard.
  static constexpr int kTownTop = 3600, kTownBottom = 4250;
  static constexpr int kAvenues[] = {18, 84, 150, 216, 282};
  static constexpr int kStreetStep = 54;
  static constexpr int kRailX = 302;
  static constexpr Box kRailYard{224, 3990, 318, 4040};
  static constexpr Box kTownHall{96, 3714, 140, 3748};

  bool inTown(int x, int y) const { return region(x, y) == Region::kTown; }

  void town() {
    // Streets first: asphalt with a kerb.
    for (int y = kTownTop - 60; y < kTownBottom + 60; ++y)
      for (int x = 0; x < kW; ++x) {
        if (!inTown(x, y)) continue;
        double d = 99;
        for (int ax : kAvenues) d = std::min(d, std::fabs(x + 0.5 - ax));
        const int sy = ((y - kTownTop) % kStreetStep + kStreetStep) % kStreetStep;
        d = std::min(d, std::fabs(sy + 0.5 - 3.5) - 0.5);
        if (d >= 5) continue;
        const Kind under = g_.kind(x, y);
        if (under == Kind::kWater || under == Kind::kBank) {
          // A bridge: a stone deck with dark parapets.
          g_.set(x, y, pal::kConcrete, d > 4 ? 0.15 : 0.58, Kind::kRoad, true);
          bridgeShadow_.push_back({x, y});
          continue;
        }
        const double v = d > 4 ? 0.75 : 0.25 + 0.04 * valueNoise(x, y, 2, 62);
        g_.set(x, y, d > 4 ? pal::kConcrete : pal::kGrey, v, Kind::kRoad, d > 4);
      }
    // The railway along the east edge, into the yard.
    for (int y = kTownTop; y < kRailYard.y0; ++y) track(kRailX, y);
    // The blocks.
    Rng rng(131);
    int blockNo = 0;
    for (int by = kTownTop - kStreetStep; by < kTownBottom + kStreetStep; by += kStreetStep)
      for (size_t a = 0; a + 1 < std::size(kAvenues); ++a) {
        const int x0 = kAvenues[a] + 6, x1 = kAvenues[a + 1] - 6;
        const int y0 = by + 9, y1 = by + kStreetStep - 3;
        ++blockNo;
        if (!inTown((x0 + x1) / 2, (y0 + y1) / 2)) continue;
        const Box here{x0, y0, x1, y1};
        if (overlaps(here, kRailYard) || overlaps(here, kTownHall)) {
          fillRect(g_, x0, y0, x1, y1, pal::kConcrete, 0.55, Kind::kBuilt, false);
          continue;
        }
        // Towards the edges of the town the blocks thin out into houses in their gardens.
        const int edge =
            std::min(std::abs((y0 + y1) / 2 - kTownTop), std::abs((y0 + y1) / 2 - kTownBottom));
        if (edge < 110) {
          suburb(x0, y0, x1, y1, rng);
          continue;
        }
        const int use = (blockNo * 5 + rng.below(3)) % 8;
        if (use == 2)
          square(x0, y0, x1, y1, rng);
        else if (use == 5)
          park(x0, y0, x1, y1, rng);
        else
          rowHouses(x0, y0, x1, y1, rng, use == 3 || use == 7);
      }
    // Stone quays where the river runs through the town.
    for (int y = kTownTop - 60; y < kTownBottom + 60; ++y)
      for (int x = 0; x < kW; ++x)
        if (inTown(x, y) && g_.kind(x, y) == Kind::kBank)
          g_.set(x, y, pal::kConcrete, 0.68, Kind::kBank, true);
  }

  static bool overlaps(const Box& a, const Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
  }
  bool dryTown(int x, int y) const {
    const Kind k = g_.kind(x, y);
    return inTown(x, y) && k != Kind::kWater && k != Kind::kBank && k != Kind::kRoad &&
           k != Kind::kSea;
  }
  bool blockFree(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Kind k = g_.kind(x, y);
        if (k == Kind::kWater || k == Kind::kBank || k == Kind::kRoad || !inTown(x, y))
          return false;
      }
    return true;
  }

  void rowHouses(int x0, int y0, int x1, int y1, Rng& rng, bool offices) {
    if (offices) {
      // Two flat-roofed buildings with roof plant.
      const int mid = (x0 + x1) / 2;
      for (const auto& [a, b] : {std::pair{x0, mid - 2}, std::pair{mid + 2, x1}}) {
        if (!blockFree(a, y0, b, y1 - 3)) continue;
        block(g_, a, y0, b - a - 2, y1 - y0 - 3, pal::kConcrete, 0.55 + 0.1 * rng.below(3));
        fillRect(g_, a + 4, y0 + 4, a + 9, y0 + 8, pal::kSteel, 0.5, Kind::kBuilt, true);
      }
      return;
    }
    // Terraced houses along the top and the bottom of the block, gardens between.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (dryTown(x, y)) g_.set(x, y, pal::kGrass, 0.55, Kind::kGround);
    for (int row = 0; row < 2; ++row) {
      const int hy = row == 0 ? y0 : y1 - 13;
      for (int x = x0; x + 9 <= x1;) {
        const int w = rng.range(9, 14);
        const int ww = std::min(w, x1 - x);
        if (ww >= 7 && blockFree(x, hy, x + ww - 1, hy + 12)) {
          const int roof = rng.below(6);
          house(g_, x, hy, ww - 1, 12, roof < 4 ? pal::kRoof : pal::kGrey, true);
        }
        x += w;
      }
    }
  }

  void suburb(int x0, int y0, int x1, int y1, Rng& rng) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (dryTown(x, y))
          g_.set(x, y, pal::kGrass, 0.5 + 0.2 * (valueNoise(x, y, 5, 133) - 0.5), Kind::kGround);
    for (int k = 0; k < 4; ++k) {
      const bool across = rng.below(2) == 0;
      const int w = across ? 10 : 14, h = across ? 14 : 10;
      const int x = rng.range(x0 + 2, std::max(x0 + 2, x1 - w - 2));
      const int y = rng.range(y0 + 2, std::max(y0 + 2, y1 - h - 2));
      if (!blockFree(x - 2, y - 2, x + w + 2, y + h + 2)) continue;
      bool taken = false;
      for (int yy = y - 3; yy <= y + h + 3; ++yy)
        for (int xx = x - 3; xx <= x + w + 3; ++xx)
          taken = taken || g_.kind(xx, yy) == Kind::kBuilt;
      if (taken) continue;
      house(g_, x, y, w, h, rng.below(4) ? pal::kRoof : pal::kGrey, across);
    }
    for (int k = 0; k < 3; ++k) randomTree(x0, y0, x1, y1, 3.0, 4.5, rng);
  }

  void square(int x0, int y0, int x1, int y1, Rng& rng) {
    if (!blockFree(x0, y0, x1, y1)) {
      rowHouses(x0, y0, x1, y1, rng, false);
      return;
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const bool tile = ((x - x0) / 4 + (y - y0) / 4) % 2 == 0;
        g_.set(x, y, pal::kConcrete, tile ? 0.8 : 0.7, Kind::kBuilt, true);
      }
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    dome(g_, cx, cy, 7, pal::kConcrete, 0.6, false);
    dome(g_, cx, cy, 4.5, pal::kWater, 0.7, false);
    for (const auto& [tx, ty] : {std::pair{x0 + 5, y0 + 5}, std::pair{x1 - 5, y0 + 5},
                                 std::pair{x0 + 5, y1 - 5}, std::pair{x1 - 5, y1 - 5}})
      townTree(tx, ty, 4.2);
  }

  void park(int x0, int y0, int x1, int y1, Rng& rng) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (g_.kind(x, y) != Kind::kWater && g_.kind(x, y) != Kind::kBank &&
            g_.kind(x, y) != Kind::kRoad && inTown(x, y))
          g_.set(x, y, pal::kGrass, 0.5 + 0.15 * (valueNoise(x, y, 6, 132) - 0.5), Kind::kGround);
    for (int k = 0; k < 9; ++k) randomTree(x0, y0, x1, y1, 3.5, 5.5, rng);
  }

  // A tree somewhere in a block (the random numbers drawn in a fixed order, so that every
  // compiler gives the same picture).
  void randomTree(int x0, int y0, int x1, int y1, double rMin, double rMax, Rng& rng) {
    const int x = rng.range(x0 + 4, x1 - 4);
    const int y = rng.range(y0 + 4, y1 - 4);
    townTree(x, y, rng.between(rMin, rMax));
  }

  void townTree(int cx, int cy, double r) {
    if (g_.kind(cx, cy) == Kind::kRoad || g_.kind(cx, cy) == Kind::kWater) return;
    tree(cx, cy, r, 0.05);
  }

  // A railway track running down the screen at column x: two steel rails on sleepers.
  void track(int x, int y) {
    const Kind k = g_.kind(x, y);
    if (k == Kind::kWater || k == Kind::kSea) {
      for (int dx = -3; dx <= 4; ++dx) g_.set(x + dx, y, pal::kConcrete, 0.45, Kind::kRoad, true);
    } else {
      for (int dx = -3; dx <= 4; ++dx)
        g_.set(x + dx, y, pal::kSoil, y % 3 == 0 ? 0.3 : 0.5, Kind::kRoad, true);
    }
    g_.set(x - 2, y, pal::kSteel, 0.85, Kind::kRoad, true);
    g_.set(x + 2, y, pal::kSteel, 0.85, Kind::kRoad, true);
  }

  // A patchwork of fields in bands of rows, split into columns.
  void fields() {
    Rng rng(21);
    int y = 0;
    while (y < kP) {
      int bandH = rng.range(50, 120);
      if (kP - (y + bandH) < 50) bandH = kP - y;
      int x = 0;
      while (x < kW) {
        int fw = rng.range(40, 120);
        if (kW - (x + fw) < 30) fw = kW - x;
        const int crop = rng.below(6);
        const bool across = rng.below(2) == 0;
        for (int yy = y; yy < y + bandH; ++yy)
          for (int xx = x; xx < x + fw; ++xx) {
            if (moisture(xx, yy) > 0.55 || region(xx, yy) != Region::kFarm) continue;
            const bool edge = yy == y || xx == x;
            paintCrop(xx, yy, crop, across, edge);
          }
        x += fw;
      }
      y += bandH;
    }
  }

  void paintCrop(int x, int y, int crop, bool across, bool edge) {
    const int line = across ? y : x;
    const double n = fbm(x, y, 14, 2, 31, 0, kP);
    if (edge) {
      g_.set(x, y, pal::kForest, 0.32 + 0.2 * n, Kind::kField);
      return;
    }
    switch (crop) {
      case 0:
        g_.set(x, y, pal::kWheat, (line % 3 == 0 ? 0.45 : 0.65) + 0.15 * (n - 0.5), Kind::kField);
        break;
      case 1:
        g_.set(x, y, pal::kSoil, (line % 2 == 0 ? 0.32 : 0.45) + 0.1 * (n - 0.5), Kind::kField);
        break;
      case 2:
        g_.set(x, y, pal::kGrass, (line % 3 == 0 ? 0.45 : 0.62) + 0.1 * (n - 0.5), Kind::kField);
        break;
      case 3:
        g_.set(x, y, pal::kWheat, 0.3 + 0.2 * n, Kind::kField);
        break;
      case 4:
        g_.set(x, y, pal::kSoil, 0.58 + 0.12 * (n - 0.5) + (line % 4 == 0 ? -0.1 : 0),
               Kind::kField);
        break;
      default:
        g_.set(x, y, pal::kGrass, 0.55 + 0.2 * (n - 0.5), Kind::kField);
        break;
    }
  }

  // Forest where the land is wet: tree crowns on a jittered grid, each with its shadow.
  // How wet the ground must be for woods, by region, blended over the borders so that the
  // woods thin out or thicken gradually; in the hills only the valleys are wooded.
  double woodsAbove(int x, int y) const {
    const Region r = region(x, y);
    if (r == Region::kDry || r == Region::kTown) return 2;
    if (r == Region::kRocky && elevation(x, y) >= 0.38) return 2;
    return perRegion(y, kWoods, 120);
  }

  void forest() {
    Rng rng(41);
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x)
        if (moisture(x, y) > woodsAbove(x, y)) g_.set(x, y, pal::kForest, 0.12, Kind::kForest);
    const int step = 6;
    for (int gy = 0; gy < kP; gy += step)
      for (int gx = -step; gx < kW + step; gx += step) {
        const int cx = gx + rng.range(-2, 2), cy = gy + rng.range(-2, 2);
        const int sx = std::clamp(cx, 0, kW - 1), sy = wrapY(cy);
        const double m = moisture(sx, sy);
        const double above = woodsAbove(sx, sy);
        const bool lone = m > above - 0.08 && rng.below(100) < 4;
        if (m <= above + 0.01 && !lone) continue;
        const bool pine = region(sx, sy) == Region::kRocky;
        const double radius = pine ? rng.between(2.4, 3.6) : rng.between(3.2, 5.2);
        const double tint = rng.between(-0.08, 0.08);
        tree(cx, cy, radius, tint);
      }
  }

  void tree(int cx, int cy, double r, double tint) {
    const int ir = static_cast<int>(r) + 1;
    for (int y = -ir; y <= ir + 3; ++y)
      for (int x = -ir; x <= ir + 3; ++x) {
        const double dx = x - 2, dy = y - 2;
        if (dx * dx + dy * dy <= r * r && g_.inX(cx + x) &&
            g_.kind(cx + x, cy + y) != Kind::kForest)
          g_.shade(cx + x, cy + y, -0.06);
      }
    for (int y = -ir; y <= ir; ++y)
      for (int x = -ir; x <= ir; ++x) {
        const double dx = x / r, dy = y / r;
        const double d2 = dx * dx + dy * dy;
        if (d2 > 1) continue;
        const double nz = std::sqrt(1 - d2);
        double v = 0.48 + 0.42 * (-0.6 * dx - 0.65 * dy + 0.45 * nz - 0.3) + tint;
        v += 0.12 * (valueNoise(cx + x, cy + y, 2, 43) - 0.5);
        g_.set(cx + x, cy + y, pal::kForest, v, Kind::kForest);
      }
  }

  void river() {
    for (int y = 0; y < kP; ++y) {
      const double hw = riverHalfWidth(y);
      const double dry = perRegion(y, kDryBed);
      const int channels = perRegion(y, kDelta, 110) > 0.02 ? 3 : 1;
      for (int x = 0; x < kW; ++x) {
        double d = 1e9;
        for (int k = channels == 1 ? 1 : 0; k < (channels == 1 ? 2 : 3); ++k)
          d = std::min(d, curveDistance(x, y, [k](double yy) { return channelX(yy, k); }));
        // Where the water gives out, a dry bed of pale sand and pebbles carries on.
        const double bed = 9 + 3 * wave(y, 7, 0.9);
        if (dry > 0.05 && d < bed * dry && d >= hw) {
          double v = 0.78 + 0.1 * (valueNoise(x, y, 2, 55) - 0.5);
          if (hash3(x, y, 56) % 23 == 0) v = 0.35;
          g_.set(x, y, pal::kSand, v, Kind::kBank);
          continue;
        }
        if (hw < 0.8) continue;
        if (d < hw) {
          const double depth = 1 - d / hw;
          const double ripple = valueNoise(x, y * 0.5, 3, 51);
          double v = 0.62 - 0.3 * depth + 0.12 * (ripple - 0.5);
          if (d > hw - 1.5) v = 0.25;  // dark wet edge
          // Glints on the water.
          if (hash3(x, y, 52) % 97 == 0 && depth > 0.4) v = 0.95;
          g_.set(x, y, pal::kWater, v, Kind::kWater);
        } else if (d < hw + 3 + std::min(1.0, hw / 6) * 3 * valueNoise(x, y, 8, 53)) {
          g_.set(x, y, pal::kSand, 0.5 + 0.2 * (valueNoise(x, y, 3, 54) - 0.5), Kind::kBank);
        }
      }
    }
  }

  bool inAirfield(int x, int y) const { return kAirfield.contains(x, wrapY(y)); }

  void roadPixel(int x, int y, double d, double half, bool dashes, bool along) {
    if (!g_.inX(x)) return;
    const Kind under = g_.kind(x, y);
    if (under == Kind::kBuilt || under == Kind::kSea || inTown(x, y)) return;
    const bool overWater = under == Kind::kWater || under == Kind::kBank;
    double v = 0.3 + 0.04 * valueNoise(x, y, 2, 61);
    Ramp r = pal::kGrey;
    if (overWater) {
      r = pal::kConcrete;
      v = 0.55;
    }
    if (d > half - 1)
      v = overWater ? 0.15 : 0.2;
    else if (d > half - 2)
      v = overWater ? 0.75 : 0.45;
    const int pos = along ? y : x;
    if (dashes && d < 0.6 && (pos / 5) % 2 == 0) {
      g_.set(x, y, pal::kGrey, 0.95, Kind::kRoad, true);
      return;
    }
    g_.set(x, y, r, v, Kind::kRoad, overWater);
    if (overWater) bridgeShadow_.push_back({x, y});
  }

  void roads() {
    // The main road winds along the whole landscape.
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) {
        if (inAirfield(x, y)) continue;
        const double d = curveDistance(x, y, roadX);
        if (d < 5) roadPixel(x, y, d, 5, true, true);
      }
    // Cross roads run straight across, with a gentle slope.
    for (int cy : crossRoads_)
      for (int x = 0; x < kW; ++x) {
        const double yc = cy + 0.08 * (x - 160);
        for (int y = static_cast<int>(yc) - 5; y <= static_cast<int>(yc) + 5; ++y) {
          if (inAirfield(x, y)) continue;
          const double d = std::fabs(y + 0.5 - yc) / 1.003;
          if (d < 4) roadPixel(x, y, d, 4, false, false);
        }
      }
    // Shadows of the bridge decks on the water.
    for (auto [x, y] : bridgeShadow_)
      for (int k = 2; k <= 4; ++k)
        if (g_.inX(x + k) && g_.kind(x + k, y + k) == Kind::kWater)
          g_.set(x + k, y + k, pal::kWater, 0.12, Kind::kWater);
  }

  void airfield() {
    const Box& a = kAirfield;
    for (int y = a.y0; y <= a.y1; ++y)
      for (int x = a.x0; x <= a.x1; ++x)
        g_.set(x, y, pal::kGrass, 0.5 + 0.1 * (fbm(x, y, 10, 2, 71, 0, kP) - 0.5), Kind::kBuilt);
    // Perimeter fence.
    for (int x = a.x0; x <= a.x1; ++x) {
      g_.set(x, a.y0, pal::kGrey, 0.7, Kind::kBuilt, true);
      g_.set(x, a.y1, pal::kGrey, 0.7, Kind::kBuilt, true);
    }
    for (int y = a.y0; y <= a.y1; ++y) {
      g_.set(a.x0, y, pal::kGrey, 0.7, Kind::kBuilt, true);
      g_.set(a.x1, y, pal::kGrey, 0.7, Kind::kBuilt, true);
    }
    // Runway with threshold bars and centre line.
    const int rx0 = 126, rx1 = 156, ry0 = 2400, ry1 = 2770;
    for (int y = ry0; y <= ry1; ++y)
      for (int x = rx0; x <= rx1; ++x) {
        double v = 0.28 + 0.05 * valueNoise(x, y, 3, 72);
        if (x == rx0 || x == rx1) v = 0.85;
        const bool threshold =
            (y < ry0 + 14 || y > ry1 - 14) && (x - rx0) % 4 < 2 && x > rx0 + 2 && x < rx1 - 2;
        const bool centre =
            (x == 141 || x == 142) && (y / 8) % 2 == 0 && y > ry0 + 20 && y < ry1 - 20;
        if (threshold || centre) v = 0.95;
        g_.set(x, y, pal::kGrey, v, Kind::kBuilt, true);
      }
    // Taxiway and apron.
    fillRect(g_, 157, 2500, 176, 2510, pal::kGrey, 0.35, Kind::kBuilt, true);
    fillRect(g_, 157, 2660, 176, 2670, pal::kGrey, 0.35, Kind::kBuilt, true);
    for (int y = 2470; y <= 2600; ++y)
      for (int x = 176; x <= 306; ++x) {
        double v = 0.55 + 0.05 * valueNoise(x, y, 4, 73);
        if ((x - 176) % 26 == 0 || (y - 2470) % 26 == 0) v -= 0.12;
        if (x == 176 || y == 2470) v = 0.75;
        if (x == 306 || y == 2600) v = 0.2;
        g_.set(x, y, pal::kConcrete, v, Kind::kBuilt, true);
      }
    // Helipads: the one the helicopter takes off from, and two more.
    helipad(242, 2530);
    helipad(200, 2572);
    helipad(284, 2572);
    // Control tower, fuel and hangar row (the hangars are targets, drawn later).
    block(g_, 180, 2420, 20, 20, pal::kConcrete, 0.6);
    dome(g_, 190, 2430, 6, pal::kGlass, 0.6, false);
    fillRect(g_, 176, 2610, 306, 2700, pal::kGrey, 0.35, Kind::kBuilt, false);
    dome(g_, 290, 2430, 9, pal::kConcrete, 0.7, true);
    dome(g_, 268, 2430, 9, pal::kConcrete, 0.7, true);
    // Parked trucks.
    for (int k = 0; k < 4; ++k) block(g_, 214 + k * 10, 2424, 6, 12, pal::kOlive, 0.5);
  }

  void helipad(int cx, int cy) {
    for (int y = cy - 14; y <= cy + 14; ++y)
      for (int x = cx - 14; x <= cx + 14; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d > 13.5) continue;
        double v = 0.35;
        Ramp r = pal::kGrey;
        if (d > 11 && d < 12.5) {
          r = pal::kConcrete;
          v = 0.95;
        }
        g_.set(x, y, r, v, Kind::kBuilt, true);
      }
    // The letter H.
    for (int y = -6; y <= 6; ++y) {
      for (int x : {-5, -4, 4, 5}) g_.set(cx + x, cy + y, pal::kConcrete, 0.95, Kind::kBuilt, true);
    }
    for (int x = -3; x <= 3; ++x)
      for (int y : {0, 1}) g_.set(cx + x, cy + y, pal::kConcrete, 0.95, Kind::kBuilt, true);
  }

  // A free spot of the given size away from the river, the roads and other buildings.
  bool freeSpot(int x, int y, int w, int h) const {
    if (x < 2 || x + w > kW - 2) return false;
    for (int yy = y - 3; yy < y + h + 3; ++yy)
      for (int xx = x - 3; xx < x + w + 3; ++xx) {
        if (!g_.inX(xx)) continue;
        const Kind k = g_.kind(xx, yy);
        if (k == Kind::kWater || k == Kind::kBank || k == Kind::kRoad || k == Kind::kBuilt ||
            k == Kind::kSea)
          return false;
      }
    return true;
  }

  // Searches a free spot near (x, y), widening the search; returns false if none is found.
  bool findSpot(int& x, int& y, int w, int h, Rng& rng) const {
    for (int tries = 0; tries < 400; ++tries) {
      const int spread = 10 + tries;
      const int tx = std::clamp(x + rng.range(-spread, spread), 2, kW - w - 2);
      const int ty = y + rng.range(-spread / 2, spread / 2);
      if (freeSpot(tx, ty, w, h)) {
        x = tx;
        y = ty;
        return true;
      }
    }
    return false;
  }

  // Clears the ground under a site to trampled earth.
  void clearing(int x, int y, int w, int h) {
    for (int yy = y - 4; yy < y + h + 4; ++yy)
      for (int xx = x - 4; xx < x + w + 4; ++xx) {
        if (!g_.inX(xx)) continue;
        const Kind k = g_.kind(xx, yy);
        if (k == Kind::kWater || k == Kind::kRoad || k == Kind::kBuilt || k == Kind::kBank ||
            k == Kind::kSea)
          continue;
        const double edge = std::min({xx - x + 4, x + w + 3 - xx, yy - y + 4, y + h + 3 - yy});
        if (edge < 2 && valueNoise(xx, yy, 2, 81) < 0.5) continue;
        g_.set(xx, yy, pal::kSoil, 0.5 + 0.15 * (valueNoise(xx, yy, 3, 82) - 0.5), Kind::kGround);
      }
  }

  // Gun batteries near the rows where the artillery and the flak fire, and the missile site
  // near the rows of the ground-to-air launcher.
  void sites() {
    Rng rng(91);
    const int gunRows[] = {150, 240, 330, 420, 520, 2150, 2250, 2330};
    for (int row : gunRows) {
      int x = rng.range(20, 280), y = row;
      if (!findSpot(x, y, 26, 26, rng)) continue;
      clearing(x, y, 26, 26);
      revetment(g_, x + 13, y + 13, 7, 12);
      gun(g_, x + 13, y + 13, 0.6, -0.8);
    }
    for (int row : {1230, 1330, 1450}) {
      int x = rng.range(20, 280), y = row;
      if (!findSpot(x, y, 30, 30, rng)) continue;
      clearing(x, y, 30, 30);
      revetment(g_, x + 15, y + 15, 9, 14);
      launcher(g_, x + 15, y + 15);
    }
    // Tank park near the start of the picture (the tanks come at the end of the loop).
    for (int row : {kP - 120, 60}) {
      int x = rng.range(20, 260), y = row;
      if (!findSpot(x, y, 50, 30, rng)) continue;
      clearing(x, y, 50, 30);
      for (int k = 0; k < 3; ++k) block(g_, x + 4 + k * 16, y + 6, 10, 16, pal::kOlive, 0.5);
    }
  }

  void villages() {
    Rng rng(101);
    const int rows[] = {700, 1100, 1800, 2000, 2900, 3300, 3800, 4300};
    for (int row : rows) {
      const int n = rng.range(7, 12);
      const double cx = roadX(row);
      const Region here = regionOfRow(row);
      if (here == Region::kTown) continue;
      for (int k = 0; k < n; ++k) {
        const bool across = rng.below(2) == 0;
        const int w = across ? rng.range(10, 14) : rng.range(12, 18);
        const int h = across ? rng.range(12, 18) : rng.range(9, 12);
        int x = static_cast<int>(cx) + rng.range(-50, 40), y = row + rng.range(-40, 40);
        if (!findSpot(x, y, w + 4, h + 4, rng)) continue;
        // A garden around the house.
        // A garden around the house; in the dry land a yard of beaten earth and flat roofs.
        const int roof = rng.below(5);
        if (here == Region::kDry) {
          fillRect(g_, x - 2, y - 2, x + w + 3, y + h + 3, pal::kSoil, 0.7, Kind::kGround, false);
          block(g_, x, y, w, h, pal::kSand, 0.72);
          continue;
        }
        fillRect(g_, x - 2, y - 2, x + w + 3, y + h + 3, pal::kGrass, 0.62, Kind::kGround, false);
        const Ramp r = roof < 3 ? pal::kRoof : (roof == 3 ? pal::kGrey : pal::kConcrete);
        house(g_, x, y, w, h, r, across);
      }
    }
  }

  void targets() {
    struct Plan {
      Target kind;
      int row;  // for a bridge: the index of its cross road
    };
    // Each region has the targets that belong to it: docks, a harbour depot and a coastal
    // bunker at the coast; a radar on the marsh; missiles, a bunker and a quarry's ammunition in
    // the hills; a command post and stores in the forest; the hangars and a fuel depot of the
    // airfield; missiles, a radar and a bunker in the dry land; the rail yard and the town hall
    // turned headquarters in the town; and the bridges.
    const Plan plans[20] = {
        {Target::kDocks, 230},     {Target::kBunker, 520},     {Target::kRadar, 720},
        {Target::kBridge, 1},      {Target::kAmmoDump, 1060},  {Target::kSamSite, 1250},
        {Target::kBunker, 1470},   {Target::kCommand, 1700},   {Target::kBridge, 3},
        {Target::kAmmoDump, 2060}, {Target::kBridge, 4},       {Target::kHangar, 2620},
        {Target::kHangar, 2660},   {Target::kFuelDepot, 2880}, {Target::kSamSite, 3080},
        {Target::kBunker, 3260},   {Target::kRadar, 3480},     {Target::kCommand, 0},
        {Target::kRailYard, 0},    {Target::kFuelDepot, 4380},
    };
    Rng rng(111);
    int hangarSlot = 0;
    for (const Plan& p : plans) {
      ZoneRect z{};
      if (p.kind == Target::kBridge) {
        z = bridge(crossRoads_[static_cast<size_t>(p.row)]);
      } else if (p.kind == Target::kHangar) {
        z = hangar(g_, 184 + hangarSlot * 60, 2624 + (hangarSlot % 2) * 36);
        ++hangarSlot;
      } else if (p.kind == Target::kRailYard) {
        z = railYard();
      } else if (p.kind == Target::kCommand && p.row == 0) {
        z = commandPost(g_, kTownHall.x0, kTownHall.y0);
      } else if (p.kind == Target::kDocks) {
        z = docks(p.row);
      } else {
        static constexpr int kSizes[][2] = {{30, 22}, {44, 34}, {34, 34}, {40, 40}, {46, 32},
                                            {0, 0},   {40, 28}, {40, 30}, {0, 0},   {0, 0}};
        const int w = kSizes[static_cast<int>(p.kind)][0], h = kSizes[static_cast<int>(p.kind)][1];
        // Keep to the side of the river with more room (and off the sea).
        const double rx = riverX(p.row);
        const int lo = std::max(10, static_cast<int>(coastX(p.row)) + 16);
        int x = rx < 160 ? rng.range(std::min(static_cast<int>(rx) + 40, 270), 270)
                         : rng.range(lo, std::max(lo, static_cast<int>(rx) - 80));
        int y = p.row;
        if (!findSpot(x, y, w, h, rng)) {
          x = 140;
          y = p.row;
        }
        clearing(x, y, w, h);
        switch (p.kind) {
          case Target::kBunker:
            z = bunker(g_, x, y);
            break;
          case Target::kFuelDepot:
            z = fuelDepot(g_, x, y);
            break;
          case Target::kRadar:
            z = radar(g_, x, y);
            break;
          case Target::kSamSite:
            z = samSite(g_, x, y);
            break;
          case Target::kAmmoDump:
            z = ammoDump(g_, x, y);
            break;
          default:
            z = commandPost(g_, x, y);
            break;
        }
      }
      zones_.push_back(z);
    }
  }

  // Every target rectangle must lie on what was built for it, not on open ground.
  void checkTargetsOnFeatures() const {
    for (size_t k = 0; k < zones_.size(); ++k) {
      const ZoneRect& z = zones_[k];
      int built = 0, all = 0;
      for (int y = z.top + 1; y < z.bottom; ++y)
        for (int x = z.left + 1; x < z.right; ++x) {
          const Kind kind = g_.kind(x, y);
          built += kind == Kind::kBuilt || kind == Kind::kRoad ? 1 : 0;
          ++all;
        }
      if (all == 0 || built * 2 < all)
        throw std::runtime_error("target " + std::to_string(k + 1) + " at row " +
                                 std::to_string(z.top) + " is not on its feature (" +
                                 std::to_string(100 * built / std::max(all, 1)) + "% built)");
    }
  }

  // The rail yard: six tracks fanning out from the line, with goods wagons and a shed.
  ZoneRect railYard() {
    const Box& b = kRailYard;
    fillRect(g_, b.x0, b.y0, b.x1, b.y1, pal::kSoil, 0.4, Kind::kBuilt, false);
    Rng rng(141);
    for (int t = 0; t < 6; ++t) {
      const int x = b.x0 + 8 + t * 14;
      for (int y = b.y0; y <= b.y1; ++y) track(x, y);
      for (int y = b.y0 + rng.range(2, 8); y + 10 < b.y1; y += rng.range(13, 18)) {
        const int paint = rng.below(3);
        const Ramp r = paint == 0 ? pal::kRoof : (paint == 1 ? pal::kOlive : pal::kSteel);
        block(g_, x - 3, y, 8, 10, r, 0.55);
      }
    }
    // Points joining the yard to the line.
    for (int y = b.y0 - 30; y < b.y0; ++y) track(kRailX - (b.y0 - y) / 10, y);
    block(g_, b.x0 + 2, b.y1 - 12, 14, 10, pal::kConcrete, 0.6);
    return {static_cast<uint16_t>(b.x0), static_cast<uint16_t>(b.y0), static_cast<uint16_t>(b.x1),
            static_cast<uint16_t>(b.y1)};
  }

  // Docks on the shore at a row: a stone quay with two piers out into the sea, a crane, a
  // warehouse and a ship moored alongside.
  ZoneRect docks(int row) {
    const int shore = static_cast<int>(coastX(row + 20));
    const int x0 = std::max(4, shore - 30), x1 = std::min(kW - 4, shore + 22);
    const int y0 = row, y1 = row + 44;
    for (int y = y0; y <= y1; ++y)
      for (int x = shore - 2; x <= x1; ++x) {
        double v = 0.6 + 0.05 * valueNoise(x, y, 3, 151);
        if (x == shore - 2 || y == y0 || y == y1) v = 0.85;
        g_.set(x, y, pal::kConcrete, v, Kind::kBuilt, true);
      }
    for (const int py : {y0 + 4, y0 + 30}) {
      fillRect(g_, x0, py, shore - 2, py + 7, pal::kConcrete, 0.72, Kind::kBuilt, true);
      shadowRect(g_, x0, py, shore - 2, py + 7, 2, 0.3);
    }
    // The ship between the piers: a grey hull with a bridge aft.
    for (int y = y0 + 14; y <= y0 + 26; ++y)
      for (int x = x0 + 1; x <= shore - 5; ++x) {
        const double u = (x - x0 - 1.0) / std::max(1, shore - 6 - x0), w = (y - y0 - 20) / 6.5;
        const double bow = std::max(0.0, u * 2 - 1), bow2 = bow * bow;
        if (w * w > 1 - bow2 * bow2) continue;
        g_.set(x, y, pal::kGrey, 0.55 - 0.2 * w, Kind::kBuilt, true);
      }
    block(g_, shore - 14, y0 + 17, 6, 7, pal::kConcrete, 0.8);
    block(g_, shore + 4, y0 + 8, 14, 18, pal::kRoof, 0.5);
    for (int k = 0; k < 12; ++k)
      g_.set(shore + 2 - k, y0 + 28 - k / 3, pal::kSteel, 1.0, Kind::kBuilt, true);
    return {static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(x1),
            static_cast<uint16_t>(y1)};
  }

  // The rectangle of the bridge where a cross road spans the river.
  ZoneRect bridge(int row) {
    const double rx = riverX(row);
    const double yc = row + 0.08 * (rx - 160);
    const double hw = riverHalfWidth(row);
    const int left = static_cast<int>(rx - hw - 6), right = static_cast<int>(rx + hw + 6);
    const int top = static_cast<int>(yc) - 8, bottom = static_cast<int>(yc) + 8;
    // Piers under the deck.
    for (int px : {static_cast<int>(rx - hw / 2), static_cast<int>(rx + hw / 2)})
      for (int y = bottom - 3; y <= bottom - 1; ++y)
        for (int x = px - 1; x <= px + 1; ++x)
          if (g_.kind(x, y) == Kind::kWater) g_.set(x, y, pal::kConcrete, 0.35, Kind::kWater, true);
    return {static_cast<uint16_t>(std::max(0, left)), static_cast<uint16_t>(top),
            static_cast<uint16_t>(std::min(319, right)), static_cast<uint16_t>(bottom)};
  }

  // Relief: light the natural ground by the slope of the elevation.
  void hills() {
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) {
        const Kind k = g_.kind(x, y);
        if (k == Kind::kWater || k == Kind::kRoad || k == Kind::kBuilt || k == Kind::kSea) continue;
        const double ex = elevation(std::min(x + 1, kW - 1), y) - elevation(std::max(x - 1, 0), y);
        const double ey = elevation(x, y + 1) - elevation(x, y - 1);
        g_.shade(x, y, -(ex + ey) * perRegion(y, kRelief));
      }
  }

  Ground g_;
  std::vector<Region> region_;
  std::vector<int> crossRoads_;
  std::vector<std::pair<int, int>> bridgeShadow_;
  std::vector<ZoneRect> zones_;
};

}  // namespace

TerrainResult buildTerrain() {
  return Builder().run();
}

}  // namespace zx::datagen
