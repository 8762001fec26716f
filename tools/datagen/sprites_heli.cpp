// The player's helicopter: a two-seat gunship in olive green, with stub wings and rocket pods,
// a four-bladed main rotor and a tail rotor on the right of the boom.
#include "mathx.h"
#include "sculpt.h"
#include "sprites.h"

namespace zx::datagen {
namespace {

enum HeliMat { kBody, kGlass, kBlade, kMetal, kPod, kHub, kDark };

std::vector<Material> heliMaterials() {
  return {
      {pal::kHeli, 0.66, 0.95, 0.10},   // body
      {pal::kGlass, 0.42, 1.00, 0.45},  // canopy
      {pal::kGrey, 0.40, 0.55, 0.08},   // rotor blades
      {pal::kGrey, 0.50, 0.90, 0.10},   // engine metal
      {pal::kOlive, 0.45, 0.90, 0.10},  // rocket pods
      {pal::kGrey, 0.45, 0.90, 0.20},   // rotor hub
      {pal::kGrey, 0.12, 0.40, 0.00},   // exhausts, intakes
  };
}

}  // namespace

Image helicopterFrame(double rotorTurn) {
  const int w = 256, h = 288;
  const double cx = 128;
  Sculpt s(w, h);
  // Tail boom, stabiliser and fin.
  s.cone({cx, 185}, {cx, 266}, 15, 8, 0, 16, kBody);
  s.polygon({{cx - 34, 238}, {cx + 34, 238}, {cx + 30, 252}, {cx - 30, 252}}, 0, 12, 5, kBody);
  s.capsule({cx, 250}, {cx, 276}, 6, 4, 16, kBody);
  // Stub wings with rocket pods.
  s.polygon({{cx - 70, 124}, {cx + 70, 124}, {cx + 66, 146}, {cx - 66, 146}}, 4, 12, 6, kBody);
  for (int side = -1; side <= 1; side += 2) {
    s.capsule({cx + side * 64, 108}, {cx + side * 64, 162}, 11, 8, 14, kPod);
    s.toneEllipse(cx + side * 64, 108, 6, 6, -0.3);
    s.capsule({cx + side * 40, 116}, {cx + side * 40, 156}, 7, 8, 10, kMetal);
  }
  // Fuselage: rounded front and a tapering rear.
  s.ellipsoid(cx, 98, 34, 80, 0, 44, kBody);
  s.cone({cx, 130}, {cx, 200}, 30, 13, 0, 36, kBody);
  // Gun turret under the chin shows as a small ball at the nose.
  s.ellipsoid(cx, 26, 10, 10, 10, 20, kMetal);
  s.capsule({cx, 6}, {cx, 24}, 3, 14, 4, kDark);
  // Tandem canopy.
  s.ellipsoid(cx, 56, 19, 26, 22, 30, kGlass);
  s.ellipsoid(cx, 92, 22, 22, 26, 30, kGlass);
  s.toneLine({cx - 24, 76}, {cx + 24, 76}, 3, -0.5);
  s.toneLine({cx - 24, 40}, {cx + 24, 40}, 2, -0.3);
  // Engines on the roof, exhausts at their rear.
  for (int side = -1; side <= 1; side += 2) {
    s.ellipsoid(cx + side * 15, 140, 12, 32, 34, 14, kMetal);
    s.ellipsoid(cx + side * 17, 170, 7, 7, 42, 4, kDark);
    s.ellipsoid(cx + side * 21, 118, 5, 7, 42, 4, kDark);
  }
  // Panel lines and a star roundel on the boom.
  s.toneLine({cx - 30, 118}, {cx + 30, 118}, 2, -0.25);
  s.toneLine({cx - 26, 182}, {cx + 26, 182}, 2, -0.25);
  s.decal(cx, 222, 6, pal::kWhiteMark);
  s.decal(cx, 222, 3, pal::kRed[1]);
  // Tail rotor: seen from above, a blur along the right side of the fin.
  s.capsule({cx + 13, 254}, {cx + 13, 284}, 4, 30, 4, kBlade, true);
  // Main rotor: four blades.
  const Point hub{cx, 124};
  for (int k = 0; k < 4; ++k) {
    const double a = (rotorTurn + k) * (kPi / 2) + 0.3;
    const Point tip{hub.x + 124 * dcos(a), hub.y + 124 * dsin(a)};
    const Point root{hub.x + 14 * dcos(a), hub.y + 14 * dsin(a)};
    s.cone(root, tip, 8, 6, 70, 4, kBlade, true);
    const Point mark{hub.x + 114 * dcos(a), hub.y + 114 * dsin(a)};
    s.decal(mark.x, mark.y, 5, pal::kYellowMark);
  }
  s.ellipsoid(hub.x, hub.y, 14, 14, 72, 10, kHub, true);
  return s.render(heliMaterials(), 2).flippedVertically();
}

}  // namespace zx::datagen
