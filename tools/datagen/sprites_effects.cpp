// Fire, smoke and weapons: explosion frames, smoke over targets, clouds, the flak burst, the
// ground-to-air missile, the player's missile with its impact frames, and the gun tracer.
#include <cmath>

#include "mathx.h"
#include "rng.h"
#include "sculpt.h"
#include "sprites.h"

namespace zx::datagen {
namespace {

// A ball of fire and smoke. heat: how much of the ball burns (0 all smoke, 1 white hot);
// ragged: how far the edge is torn by noise; holes: how much the fire breaks up.
struct Blast {
  double radius;
  double heat;
  double ragged;
  double holes;
  double smokeRing;  // width of the dark smoke rim, as a fraction of the radius
  uint32_t seed;
};

void drawBlast(Image& img, double cx, double cy, const Blast& b) {
  const double cell = std::max(6.0, b.radius / 3.5);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double n = fbm(x, y, cell, 3, b.seed);
      const double edge = b.radius * (1 - b.ragged / 2 + b.ragged * n);
      if (r >= edge) continue;
      const double inner = 1 - r / edge;  // 1 at the centre, 0 at the rim
      const double n2 = fbm(x + 300, y + 100, cell * 0.7, 3, b.seed + 7);
      if (b.holes > 0 && n2 < b.holes * (1 - inner * 0.6)) continue;
      double t = b.heat * (0.35 + 0.9 * inner) + 0.35 * (n2 - 0.5);
      // Light from the top left on the smoke.
      const double lit = 0.5 - 0.25 * (dx + dy) / (b.radius * 1.4);
      uint8_t c;
      if (inner < b.smokeRing || t < 0.22) {
        c = pal::kSmoke.at(0.15 + 0.55 * lit * (0.6 + n2));
      } else {
        c = pal::kFire.at(clamp01((t - 0.22) / 0.85));
      }
      if (img.get(x, y) == 0 || c != 0) img.set(x, y, c);
    }
}

// Flying debris: short dark streaks with a hot head, pointing away from the centre.
void drawDebris(Image& img, double cx, double cy, double r0, double r1, int count, uint32_t seed) {
  Rng rng(seed);
  for (int k = 0; k < count; ++k) {
    const double a = rng.between(0, 2 * kPi);
    const double d0 = rng.between(r0, r1);
    const double len = rng.between(6, 14);
    for (double t = 0; t < len; t += 0.5) {
      const double px = cx + (d0 + t) * dcos(a), py = cy + (d0 + t) * dsin(a);
      const uint8_t c = t > len - 3 ? pal::kFire[10] : pal::kSmoke[2];
      for (int oy = 0; oy < 3; ++oy)
        for (int ox = 0; ox < 3; ++ox)
          img.set(static_cast<int>(px) + ox - 1, static_cast<int>(py) + oy - 1, c);
    }
  }
}

void drawRing(Image& img, double cx, double cy, double r, double width, uint32_t seed) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double n = valueNoise(x, y, 6, seed);
      if (std::fabs(d - r) < width * (0.5 + n) && img.get(x, y) == 0)
        img.set(x, y, pal::kSmoke.at(0.55 + 0.4 * n));
    }
}

}  // namespace

// The frames fill their picture, as large as the band rule allows for the launcher's steps: the
// blast sequence draws them at the enemy's depth step (about 4 to 15), where a ball that left
// half of a smaller frame empty showed as a spark of a few pixels; at step 7 the ball is about
// as wide as the helicopter at its usual step. The first frames still grow from a flash to the
// full ball.
Image explosion(int kind) {
  const int size = 192;
  const double c = size / 2.0;
  Image img(size, size, 0);
  const uint32_t seed = 1000 + 37 * static_cast<uint32_t>(kind);
  switch (kind) {
    case 0:
      drawBlast(img, c, c, {0.50 * c, 1.20, 0.30, 0.0, 0.0, seed});
      drawDebris(img, c, c, 0.45 * c, 0.7 * c, 8, seed + 1);
      break;
    case 1:
      drawBlast(img, c, c, {0.72 * c, 1.10, 0.30, 0.0, 0.04, seed});
      break;
    case 2:
      drawBlast(img, c, c, {0.88 * c, 1.00, 0.25, 0.02, 0.08, seed});
      break;
    case 3:
      drawBlast(img, c, c, {0.92 * c, 0.80, 0.20, 0.08, 0.18, seed});
      break;
    case 4:
      drawBlast(img, c, c, {0.92 * c, 0.50, 0.20, 0.12, 0.35, seed});
      break;
    case 5:
      drawBlast(img, c, c, {0.86 * c, 1.05, 0.25, 0.02, 0.06, seed});
      drawDebris(img, c, c, 0.7 * c, 0.85 * c, 12, seed + 1);
      break;
    case 6:
      drawBlast(img, c, c, {0.92 * c, 0.92, 0.20, 0.05, 0.12, seed});
      drawDebris(img, c, c, 0.75 * c, 0.85 * c, 12, seed + 1);
      break;
    default:
      drawRing(img, c, c, 0.92 * c, 5, seed + 2);
      drawBlast(img, c, c, {0.86 * c, 1.15, 0.25, 0.03, 0.05, seed});
      drawDebris(img, c, c, 0.55 * c, 0.75 * c, 14, seed + 1);
      break;
  }
  return img;
}

Image smoke(int kind) {
  const int size = 64;
  Image img(size, size, 0);
  const uint32_t seed = 2000 + 11 * static_cast<uint32_t>(kind);
  // Two or three overlapping puffs leaning the way the wind blows.
  const double puffs[3][3] = {{30, 36, 20}, {38 + kind * 2.0, 26, 15}, {24, 22 - kind * 1.0, 12}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double best = -1, lit = 0;
      for (const auto& p : puffs) {
        const double dx = x + 0.5 - p[0], dy = y + 0.5 - p[1];
        const double n = fbm(x, y, 9, 3, seed);
        const double q = 1 - std::sqrt(dx * dx + dy * dy) / (p[2] * (0.8 + 0.45 * n));
        if (q > best) {
          best = q;
          lit = 0.5 - 0.5 * (dx + dy) / (p[2] * 2.0);
        }
      }
      if (best <= 0) continue;
      const double n2 = fbm(x + 50, y, 6, 2, seed + 3);
      img.set(x, y, pal::kSmoke.at(0.08 + 0.45 * lit + 0.25 * best + 0.2 * (n2 - 0.5)));
    }
  return img;
}

Image clouds() {
  const int w = 480, h = 360;
  Image img(w, h, 0);
  Rng rng(3001);
  struct Puff {
    double x, y, r;
  };
  std::vector<Puff> puffs;
  for (int k = 0; k < 26; ++k) {
    const double a = rng.between(0, 2 * kPi);
    const double d = rng.between(0, 1);
    puffs.push_back(
        {240 + 150 * d * dcos(a), 180 + 95 * d * dsin(a), rng.between(48, 86) * (1.2 - 0.5 * d)});
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double dens = 0, lit = 0;
      for (const Puff& p : puffs) {
        const double dx = x + 0.5 - p.x, dy = y + 0.5 - p.y;
        const double q = 1 - (dx * dx + dy * dy) / (p.r * p.r);
        if (q <= 0) continue;
        dens += q;
        lit += q * (-(dx + dy) / (p.r * 1.414));
      }
      const double n = fbm(x, y, 40, 4, 3002);
      const double v = dens * (0.55 + 0.9 * n);
      if (v < 0.55) continue;
      // Smoke and cloud at once: brown-grey, lit from the top left, with a dark core where the
      // puffs are thickest, so that drawn small and close it reads as a shell burst.
      const double core = clamp01((v - 2.4) / 2.0);
      const double shade = 0.72 + 0.4 * lit / dens + 0.3 * (n - 0.5) - 0.6 * core;
      img.set(x, y, shade > 0.98 ? pal::kCloud.at(0.5) : pal::kRock.at(shade));
    }
  // Shown turned by a half turn: store it turned so the light still comes from the top left.
  return img.turnedHalf();
}

Image flakBurst() {
  const int size = 64;
  Image img(size, size, 0);
  drawBlast(img, 32, 32, {28, 0.55, 0.55, 0.0, 0.55, 4001});
  drawDebris(img, 32, 32, 20, 26, 6, 4002);
  return img.flippedVertically();
}

Image groundToAir() {
  const int w = 48, h = 160;
  const double cx = 24;
  std::vector<Material> mats = {
      {pal::kGrey, 0.70, 0.90, 0.20},  // body
      {pal::kRed, 0.55, 0.90, 0.10},   // bands
      {pal::kGrey, 0.35, 0.80, 0.05},  // fins
      {pal::kFire, 0.80, 0.30, 0.20},  // flame
  };
  Sculpt s(w, h);
  s.polygon({{cx, 96}, {cx + 22, 126}, {cx + 22, 134}, {cx, 128}, {cx - 22, 134}, {cx - 22, 126}},
            0, 8, 4, 2);
  s.polygon({{cx, 26}, {cx + 14, 42}, {cx + 14, 48}, {cx, 44}, {cx - 14, 48}, {cx - 14, 42}}, 0, 8,
            4, 2);
  s.cone({cx, 4}, {cx, 24}, 1.5, 7, 0, 14, 1);
  s.capsule({cx, 24}, {cx, 130}, 7, 0, 14, 0);
  s.paintEllipse(cx, 70, 10, 4, 1);
  s.cone({cx, 134}, {cx, 158}, 7, 1, 0, 10, 3, true);
  return s.render(mats, 1, 0);
}

Image missile() {
  const int w = 48, h = 128;
  const double cx = 24;
  std::vector<Material> mats = {
      {pal::kOlive, 0.60, 0.95, 0.20},  // body
      {pal::kGrey, 0.40, 0.80, 0.10},   // fins and nose
      {pal::kFire, 0.85, 0.30, 0.20},   // exhaust
      {pal::kWheat, 0.75, 0.80, 0.10},  // band
  };
  Sculpt s(w, h);
  s.polygon({{cx, 74}, {cx + 22, 102}, {cx + 22, 108}, {cx, 104}, {cx - 22, 108}, {cx - 22, 102}},
            0, 8, 4, 1);
  s.cone({cx, 4}, {cx, 24}, 2, 9, 0, 16, 1);
  s.capsule({cx, 24}, {cx, 106}, 9, 0, 16, 0);
  s.paintEllipse(cx, 32, 11, 3, 3);
  s.cone({cx, 108}, {cx, 126}, 7, 1, 0, 10, 2, true);
  return s.render(mats, 1, 0).flippedVertically();
}

Image impact(int frame) {
  const int size = 192;
  const double c = size / 2.0;
  Image img(size, size, 0);
  const uint32_t seed = 5000 + 13 * static_cast<uint32_t>(frame);
  switch (frame) {
    case 0:
      drawBlast(img, c, c, {30, 1.20, 0.40, 0.0, 0.0, seed});
      break;
    case 1:
      drawBlast(img, c, c, {56, 1.05, 0.50, 0.02, 0.05, seed});
      drawDebris(img, c, c, 50, 70, 14, seed + 1);
      break;
    case 2:
      drawRing(img, c, c, 88, 5, seed + 2);
      drawBlast(img, c, c, {80, 0.85, 0.55, 0.12, 0.14, seed});
      break;
    default:
      drawBlast(img, c, c, {86, 0.45, 0.60, 0.30, 0.40, seed});
      break;
  }
  return img.flippedVertically();
}

Image tracer() {
  const int w = 16, h = 40;
  Image img(w, h, 0);
  for (int y = 0; y < h; ++y) {
    // The gun reads file columns 7, 8 and 9 of every second row: a white-hot core between two
    // dark edges reads on snow and sand as on forest and water. Row 0 is drawn nearest the
    // muzzle.
    const double t = 1.0 - static_cast<double>(y) / h;
    img.set(7, y, pal::kOutline);
    img.set(8, y, pal::kFire.at(0.75 + 0.25 * t));
    img.set(9, y, pal::kFire[2]);
    img.set(6, y, pal::kFire[5]);
    img.set(10, y, pal::kFire[5]);
  }
  return img;
}

}  // namespace zx::datagen
