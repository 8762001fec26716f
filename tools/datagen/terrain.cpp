// The landscape: farmland, forests and a winding river, crossed by roads with bridges, with
// villages, an airfield where the helicopter takes off, gun and missile sites near the stretches
// where the hazards fire, and twenty military targets.
//
// Everything is drawn on a strip that repeats vertically every kTerrainPeriod rows (all
// noise is periodic and every shape wraps), then the first 320 rows are copied below the end.
#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "mathx.h"
#include "palette.h"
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
enum class Kind : uint8_t { kGround, kForest, kWater, kBank, kRoad, kBuilt, kField };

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

double riverX(double y) {
  return 160 + 95 * wave(y, 3, 0.27) + 25 * wave(y, 8, 1.3);
}
double riverHalfWidth(double y) {
  return 13 + 4 * wave(y, 11, 0.5) + 3 * wave(y, 5, 2.0);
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

enum class Target { kBunker, kFuelDepot, kRadar, kSamSite, kHangar, kBridge, kAmmoDump, kCommand };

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
    baseLand();
    fields();
    forest();
    river();
    crossRoads_ = {300, 940, 1620, 2240, 3060, 3520, 4040};
    roads();
    airfield();
    sites();
    villages();
    targets();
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

  void baseLand() {
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) {
        const double n = fbm(x, y, 16, 3, 13, 0, kP);
        g_.set(x, y, pal::kGrass, 0.42 + 0.3 * (n - 0.5) + 0.15 * (moisture(x, y) - 0.5),
               Kind::kGround);
      }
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
            if (moisture(xx, yy) > 0.55) continue;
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
  void forest() {
    Rng rng(41);
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x)
        if (moisture(x, y) > 0.55) g_.set(x, y, pal::kForest, 0.12, Kind::kForest);
    const int step = 6;
    for (int gy = 0; gy < kP; gy += step)
      for (int gx = -step; gx < kW + step; gx += step) {
        const int cx = gx + rng.range(-2, 2), cy = gy + rng.range(-2, 2);
        const double m = moisture(std::clamp(cx, 0, kW - 1), wrapY(cy));
        const bool lone = m > 0.47 && rng.below(100) < 4;
        if (m <= 0.56 && !lone) continue;
        const double radius = rng.between(3.2, 5.2);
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
    for (int y = 0; y < kP; ++y)
      for (int x = 0; x < kW; ++x) {
        const double d = curveDistance(x, y, riverX);
        const double hw = riverHalfWidth(y);
        if (d < hw) {
          const double depth = 1 - d / hw;
          const double ripple = valueNoise(x, y * 0.5, 3, 51);
          double v = 0.62 - 0.3 * depth + 0.12 * (ripple - 0.5);
          if (d > hw - 1.5) v = 0.25;  // dark wet edge
          // Glints on the water.
          if (hash3(x, y, 52) % 97 == 0 && depth > 0.4) v = 0.95;
          g_.set(x, y, pal::kWater, v, Kind::kWater);
        } else if (d < hw + 4 + 3 * valueNoise(x, y, 8, 53)) {
          g_.set(x, y, pal::kSand, 0.5 + 0.2 * (valueNoise(x, y, 3, 54) - 0.5), Kind::kBank);
        }
      }
  }

  bool inAirfield(int x, int y) const { return kAirfield.contains(x, wrapY(y)); }

  void roadPixel(int x, int y, double d, double half, bool dashes, bool along) {
    if (!g_.inX(x)) return;
    const Kind under = g_.kind(x, y);
    if (under == Kind::kBuilt) return;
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
        if (k == Kind::kWater || k == Kind::kBank || k == Kind::kRoad || k == Kind::kBuilt)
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
        if (k == Kind::kWater || k == Kind::kRoad || k == Kind::kBuilt || k == Kind::kBank)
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
      for (int k = 0; k < n; ++k) {
        const bool across = rng.below(2) == 0;
        const int w = across ? rng.range(10, 14) : rng.range(12, 18);
        const int h = across ? rng.range(12, 18) : rng.range(9, 12);
        int x = static_cast<int>(cx) + rng.range(-50, 40), y = row + rng.range(-40, 40);
        if (!findSpot(x, y, w + 4, h + 4, rng)) continue;
        // A garden around the house.
        fillRect(g_, x - 2, y - 2, x + w + 3, y + h + 3, pal::kGrass, 0.62, Kind::kGround, false);
        const int roof = rng.below(5);
        const Ramp r = roof < 3 ? pal::kRoof : (roof == 3 ? pal::kGrey : pal::kConcrete);
        house(g_, x, y, w, h, r, across);
      }
    }
  }

  void targets() {
    struct Plan {
      Target kind;
      int row;
    };
    // Spread along the flight; the hangars stand in the airfield's hangar row.
    const Plan plans[20] = {
        {Target::kBunker, 180},     {Target::kFuelDepot, 400}, {Target::kBridge, 0},
        {Target::kSamSite, 760},    {Target::kRadar, 1000},    {Target::kBridge, 1},
        {Target::kAmmoDump, 1380},  {Target::kCommand, 1560},  {Target::kBunker, 1900},
        {Target::kBridge, 3},       {Target::kHangar, 2620},   {Target::kHangar, 2660},
        {Target::kFuelDepot, 2880}, {Target::kBridge, 4},      {Target::kSamSite, 3250},
        {Target::kRadar, 3420},     {Target::kBunker, 3660},   {Target::kBridge, 6},
        {Target::kAmmoDump, 4180},  {Target::kCommand, 4360},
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
      } else {
        static constexpr int kSizes[][2] = {{30, 22}, {44, 34}, {34, 34}, {40, 40},
                                            {46, 32}, {0, 0},   {40, 28}, {40, 30}};
        const int w = kSizes[static_cast<int>(p.kind)][0], h = kSizes[static_cast<int>(p.kind)][1];
        // Keep to the side of the river with more room.
        const double rx = riverX(p.row);
        int x = rx < 160 ? rng.range(static_cast<int>(rx) + 40, 270)
                         : rng.range(10, std::max(10, static_cast<int>(rx) - 80));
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
        if (k == Kind::kWater || k == Kind::kRoad || k == Kind::kBuilt) continue;
        const double ex = elevation(std::min(x + 1, kW - 1), y) - elevation(std::max(x - 1, 0), y);
        const double ey = elevation(x, y + 1) - elevation(x, y - 1);
        g_.shade(x, y, -(ex + ey) * 9.0);
      }
  }

  Ground g_;
  std::vector<int> crossRoads_;
  std::vector<std::pair<int, int>> bridgeShadow_;
  std::vector<ZoneRect> zones_;
};

}  // namespace

TerrainResult buildTerrain() {
  return Builder().run();
}

}  // namespace zx::datagen
