// Deterministic maths for the generator: sine and cosine from a fixed polynomial (the result
// does not depend on the C library), smooth steps and value noise.
#pragma once

#include <cmath>
#include <cstdint>

#include "rng.h"

namespace zx::datagen {

constexpr double kPi = 3.14159265358979323846;

// sin(x) for any x: range reduction to [-pi, pi], then a Taylor series to x^15.
inline double dsin(double x) {
  const double twoPi = 2.0 * kPi;
  x = x - twoPi * std::floor(x / twoPi + 0.5);
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  const double x2 = x * x;
  double term = x, sum = x;
  for (int k = 1; k <= 7; ++k) {
    term *= -x2 / ((2.0 * k) * (2.0 * k + 1.0));
    sum += term;
  }
  return sum;
}
inline double dcos(double x) {
  return dsin(x + kPi / 2);
}

inline double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}
inline double smooth(double t) {
  t = clamp01(t);
  return t * t * (3 - 2 * t);
}
inline double smoothstep(double e0, double e1, double x) {
  return smooth((x - e0) / (e1 - e0));
}

// Value noise on an integer lattice of cell size `cell`, 0..1, smooth between lattice points.
// `periodY` > 0 makes it repeat every periodY pixels vertically (periodY a multiple of cell);
// likewise `periodX`.
inline double valueNoise(double x, double y, double cell, uint32_t seed, int periodX = 0,
                         int periodY = 0) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = smooth(fx - ix), ty = smooth(fy - iy);
  const int px = periodX > 0 ? static_cast<int>(periodX / cell) : 0;
  const int py = periodY > 0 ? static_cast<int>(periodY / cell) : 0;
  auto v = [&](int cx, int cy) {
    if (px > 0) cx = ((cx % px) + px) % px;
    if (py > 0) cy = ((cy % py) + py) % py;
    return (hash3(cx, cy, seed) & 0xFFFFFF) / 16777215.0;
  };
  const double a = lerp(v(ix, iy), v(ix + 1, iy), tx);
  const double b = lerp(v(ix, iy + 1), v(ix + 1, iy + 1), tx);
  return lerp(a, b, ty);
}

// Sum of octaves of value noise, 0..1; the cell halves each octave.
inline double fbm(double x, double y, double cell, int octaves, uint32_t seed, int periodX = 0,
                  int periodY = 0) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(x, y, cell, seed + 101u * o, periodX, periodY);
    norm += amp;
    amp *= 0.5;
    cell *= 0.5;
  }
  return sum / norm;
}

// 4 x 4 ordered-dither threshold, 0..15 / 16 + 1/32.
inline double bayer4(int x, int y) {
  static constexpr int kM[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kM[y & 3][x & 3] + 0.5) / 16.0;
}

}  // namespace zx::datagen
