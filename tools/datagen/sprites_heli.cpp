// The player's helicopter: a two-seat gunship in a light grey-blue that no ground shares, with
// stub wings and rocket pods, a tail rotor on the right of the boom, a thick near-black outline
// round the airframe and a four-bladed main rotor of dark blades turning in a pale, stippled
// disc. The game draws it with every step from 2 to 34 (8 in flight): the outline is as thick
// as the usual step, so that one pixel of it survives the subsampling there.
#include <array>
#include <cmath>

#include "mathx.h"
#include "rng.h"
#include "sculpt.h"
#include "sprites.h"

namespace zx::datagen {
namespace {

enum HeliMat { kBody, kGlass, kBlade, kMetal, kPod, kHub, kDark };

std::vector<Material> heliMaterials() {
  return {
      {pal::kHeli, 0.86, 1.00, 0.10},   // body
      {pal::kGlass, 0.50, 1.00, 0.45},  // canopy
      {pal::kGrey, 0.14, 0.35, 0.04},   // rotor blades: dark against the pale disc
      {pal::kSteel, 0.55, 0.95, 0.12},  // engine metal
      {pal::kOlive, 0.40, 0.90, 0.10},  // rocket pods
      {pal::kGrey, 0.30, 0.80, 0.20},   // rotor hub
      {pal::kGrey, 0.08, 0.30, 0.00},   // exhausts, intakes
  };
}

constexpr int kW = 256, kH = 288;
constexpr double kCx = 128;
// The model is drawn a little smaller than the picture, about its middle, to leave room for the
// outline outside it.
constexpr double kShrink = 0.92;
constexpr double kMidY = 144;
constexpr int kOutlinePx = 8;

Point at(double x, double y) {
  return {kCx + (x - kCx) * kShrink, kMidY + (y - kMidY) * kShrink};
}
double len(double v) {
  return v * kShrink;
}

void airframe(Sculpt& s) {
  const double cx = kCx;
  // Tail boom, stabiliser and fin.
  s.cone(at(cx, 185), at(cx, 266), len(15), len(9), 0, 16, kBody);
  s.polygon({at(cx - 34, 238), at(cx + 34, 238), at(cx + 30, 252), at(cx - 30, 252)}, 0, 12, 5,
            kBody);
  s.capsule(at(cx, 250), at(cx, 276), len(7), 4, 16, kBody);
  // Stub wings with rocket pods.
  s.polygon({at(cx - 70, 122), at(cx + 70, 122), at(cx + 66, 148), at(cx - 66, 148)}, 4, 12, 6,
            kBody);
  for (int side = -1; side <= 1; side += 2) {
    const Point pod = at(cx + side * 64, 108);
    s.capsule(pod, at(cx + side * 64, 162), len(12), 8, 14, kPod);
    s.toneEllipse(pod.x, pod.y, 6, 6, -0.35);
    s.capsule(at(cx + side * 40, 116), at(cx + side * 40, 156), len(8), 8, 10, kMetal);
  }
  // Fuselage: rounded front and a tapering rear.
  {
    const Point c = at(cx, 98);
    s.ellipsoid(c.x, c.y, len(36), len(80), 0, 44, kBody);
  }
  s.cone(at(cx, 130), at(cx, 200), len(31), len(14), 0, 36, kBody);
  // Gun turret under the chin shows as a small ball at the nose.
  {
    const Point c = at(cx, 26);
    s.ellipsoid(c.x, c.y, len(10), len(10), 10, 20, kMetal);
  }
  s.capsule(at(cx, 8), at(cx, 24), len(3), 14, 4, kDark);
  // Tandem canopy.
  for (const auto& [y, rx, ry] : {std::array<double, 3>{56, 19, 26}, {92, 22, 22}}) {
    const Point c = at(cx, y);
    s.ellipsoid(c.x, c.y, len(rx), len(ry), 22, 30, kGlass);
  }
  s.toneLine(at(cx - 24, 76), at(cx + 24, 76), 3, -0.5);
  s.toneLine(at(cx - 24, 40), at(cx + 24, 40), 2, -0.3);
  // Engines on the roof, exhausts at their rear.
  for (int side = -1; side <= 1; side += 2) {
    Point c = at(cx + side * 15, 140);
    s.ellipsoid(c.x, c.y, len(12), len(32), 34, 14, kMetal);
    c = at(cx + side * 17, 170);
    s.ellipsoid(c.x, c.y, len(7), len(7), 42, 4, kDark);
    c = at(cx + side * 21, 118);
    s.ellipsoid(c.x, c.y, len(5), len(7), 42, 4, kDark);
  }
  // Panel lines and a star roundel on the boom.
  s.toneLine(at(cx - 30, 118), at(cx + 30, 118), 2, -0.3);
  s.toneLine(at(cx - 26, 182), at(cx + 26, 182), 2, -0.3);
  const Point roundel = at(cx, 222);
  s.decal(roundel.x, roundel.y, 7, pal::kWhiteMark);
  s.decal(roundel.x, roundel.y, 4, pal::kRed[2]);
  // Tail rotor: seen from above, a blur along the right side of the fin.
  s.capsule(at(cx + 14, 252), at(cx + 14, 284), len(5), 30, 4, kBlade, true);
}

}  // namespace

Image helicopterFrame(double rotorTurn) {
  Sculpt body(kW, kH);
  airframe(body);
  const Image frame = body.render(heliMaterials(), 2);

  // The main rotor: four dark blades with yellow tips and the hub, over everything.
  const Point hub = at(kCx, 124);
  const double reach = len(124);
  Sculpt rotor(kW, kH);
  for (int k = 0; k < 4; ++k) {
    const double a = (rotorTurn + k) * (kPi / 2) + 0.3;
    const Point tip{hub.x + reach * dcos(a), hub.y + reach * dsin(a)};
    const Point root{hub.x + 14 * dcos(a), hub.y + 14 * dsin(a)};
    rotor.cone(root, tip, 10, 7, 70, 4, kBlade, true);
    const Point mark{hub.x + (reach - 10) * dcos(a), hub.y + (reach - 10) * dsin(a)};
    rotor.decal(mark.x, mark.y, 7, pal::kYellowMark);
  }
  rotor.ellipsoid(hub.x, hub.y, 15, 15, 72, 10, kHub, true);
  const Image blades = rotor.render(heliMaterials(), 0);

  Image out(kW, kH, 0);
  // The disc the blades sweep: pale stipple, denser towards the tips. A hash per file pixel
  // keeps the density the same at every subsampling step.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double dx = x + 0.5 - hub.x, dy = y + 0.5 - hub.y;
      const double d = std::sqrt(dx * dx + dy * dy) / reach;
      if (d > 1) continue;
      const uint32_t percent = hash3(x, y, 611) % 100;
      if (percent < (d > 0.88 ? 55u : 28u)) out.set(x, y, pal::kRotorDisc);
    }
  // The outline: the airframe's silhouette widened by kOutlinePx, in near-black.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (frame.get(x, y)) continue;
      bool near = false;
      for (int oy = -kOutlinePx; oy <= kOutlinePx && !near; ++oy)
        for (int ox = -kOutlinePx; ox <= kOutlinePx && !near; ++ox)
          if (ox * ox + oy * oy <= kOutlinePx * kOutlinePx && frame.inside(x + ox, y + oy) &&
              frame.get(x + ox, y + oy))
            near = true;
      if (near) out.set(x, y, pal::kOutline);
    }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (frame.get(x, y)) out.set(x, y, frame.get(x, y));
      if (blades.get(x, y)) out.set(x, y, blades.get(x, y));
    }
  return out.flippedVertically();
}

}  // namespace zx::datagen
