// The enemy craft and the tank. They fly towards the player: every one is modelled with its
// nose pointing down the screen, and stored as drawn (first row at the top).
#include "mathx.h"
#include "sculpt.h"
#include "sprites.h"

namespace zx::datagen {
namespace {

// Builds six sprites seen from above by stacking simple solids in a Sculpt and rendering the
// result to an Image. Five craft share one material list and leave through finish(); the tank
// brings its own list and calls render() itself. Shapes name their material by number, so these
// enumerators must stay in the order of the list in enemyMaterials(): kCanopy is 2 and picks the
// third entry, the glass one. Larger y is further down the screen, so noses and the tank's gun lie
// at high y.
enum EnemyMat { kHull, kTrim, kCanopy, kMetalE, kDarkE, kGlow };

// kMetalE and kDarkE use the same grey ramp and differ only in their numbers, so a change to that
// ramp shows on both.
std::vector<Material> enemyMaterials() {
  return {
      {pal::kEnemy, 0.55, 0.95, 0.12},  // painted hull
      {pal::kSteel, 0.55, 0.95, 0.15},  // bare metal trim
      {pal::kGlass, 0.40, 1.00, 0.40},  // canopy
      {pal::kGrey, 0.45, 0.85, 0.10},   // engines, guns
      {pal::kGrey, 0.15, 0.40, 0.00},   // intakes, nozzles
      {pal::kFire, 0.75, 0.30, 0.20},   // engine glow
  };
}

Image finish(const Sculpt& s) {
  return s.render(enemyMaterials(), 2);
}

}  // namespace

// Wave 1 and 3: a heavy gunship helicopter, five-bladed rotor, wings with missile rails.
Image enemyGunship() {
  const int w = 208, h = 240;
  const double cx = 104;
  Sculpt s(w, h);
  // The tail boom runs up the picture from the middle of the body, narrowing from radius 14 to 7.
  // The nose is at the other end, where the chin ball reaches y 236 of 240.
  s.cone({cx, 120}, {cx, 14}, 14, 7, 0, 16, kHull);
  s.polygon({{cx - 30, 34}, {cx + 30, 34}, {cx + 26, 22}, {cx - 26, 22}}, 0, 10, 4, kHull);
  s.capsule({cx - 11, 6}, {cx - 11, 34}, 4, 26, 4, kDarkE, true);
  s.polygon({{cx - 78, 126}, {cx + 78, 126}, {cx + 72, 148}, {cx - 72, 148}}, 4, 12, 6, kTrim);
  // side takes the values -1 and 1, so each shape is placed twice, mirrored about cx: an offset of
  // 70 gives x 34 and 174.
  for (int side = -1; side <= 1; side += 2) {
    s.capsule({cx + side * 70, 120}, {cx + side * 70, 160}, 6, 8, 10, kMetalE);
    s.capsule({cx + side * 52, 118}, {cx + side * 52, 162}, 9, 8, 12, kHull);
    s.toneEllipse(cx + side * 52, 162, 5, 5, -0.35);
  }
  s.ellipsoid(cx, 150, 36, 66, 0, 42, kHull);
  s.ellipsoid(cx, 196, 26, 34, 0, 40, kHull);
  s.ellipsoid(cx, 196, 16, 22, 24, 26, kCanopy);
  s.ellipsoid(cx, 164, 18, 18, 28, 26, kCanopy);
  s.ellipsoid(cx, 228, 8, 8, 10, 18, kMetalE);
  for (int side = -1; side <= 1; side += 2) {
    s.ellipsoid(cx + side * 16, 118, 12, 28, 34, 12, kTrim);
    s.ellipsoid(cx + side * 20, 92, 7, 8, 40, 4, kDarkE);
  }
  s.toneLine({cx - 34, 140}, {cx + 34, 140}, 2, -0.3);
  // Camouflage blotches.
  s.toneEllipse(cx - 14, 112, 14, 22, -0.18);
  s.toneEllipse(cx + 18, 176, 10, 16, -0.18);
  s.toneEllipse(cx, 60, 8, 16, -0.18);
  const Point hub{cx, 122};
  // Five blades 72 degrees apart, turned by 0.5 radians. Tips lie 100 from the hub: for k = 2 the
  // angle is about 3.01, which puts the tip near (4.8, 134.8), close to the left edge. A longer
  // blade needs a wider picture. The 70 and 72 given to blades and hub stay well above the 40 used
  // for the airframe's highest parts.
  for (int k = 0; k < 5; ++k) {
    const double a = k * (2 * kPi / 5) + 0.5;
    const Point tip{hub.x + 100 * dcos(a), hub.y + 100 * dsin(a)};
    const Point root{hub.x + 12 * dcos(a), hub.y + 12 * dsin(a)};
    s.cone(root, tip, 7, 5, 70, 4, kDarkE, true);
  }
  s.ellipsoid(hub.x, hub.y, 13, 13, 72, 10, kMetalE, true);
  return finish(s);
}

// Wave 2 and 6: a small, fast delta-wing interceptor.
Image enemyInterceptor() {
  constexpr int w = 176, h = 208;
  const double cx = 88;
  // Modelled nose up in y' = 208 - y, so the nose points down the screen.
  auto p = [](double x, double y) { return Point{x, h - y}; };
  Sculpt s(w, h);
  s.polygon(
      {p(cx, 70), p(cx + 84, 176), p(cx + 80, 188), p(cx, 172), p(cx - 80, 188), p(cx - 84, 176)},
      0, 14, 12, kHull);
  s.polygon({p(cx, 110), p(cx + 26, 196), p(cx - 26, 196)}, 0, 10, 6, kTrim);
  s.cone(p(cx, 12), p(cx, 200), 4, 19, 0, 36, kHull);
  s.ellipsoid(cx, h - 120, 10, 28, 26, 18, kCanopy);
  s.ellipsoid(cx - 22, h - 178, 8, 10, 10, 10, kDarkE);
  s.ellipsoid(cx + 22, h - 178, 8, 10, 10, 10, kDarkE);
  s.ellipsoid(cx, h - 202, 10, 5, 20, 4, kGlow, true);
  s.toneLine(p(cx - 70, 176), p(cx - 20, 120), 3, 0.15);
  s.toneLine(p(cx + 70, 176), p(cx + 20, 120), 3, 0.15);
  s.decal(cx - 50, h - 166, 6, pal::kYellowMark);
  s.decal(cx + 50, h - 166, 6, pal::kYellowMark);
  return finish(s);
}

// Wave 4: a swept-wing jet fighter with twin engines and twin fins.
Image enemyJet() {
  const int w = 200, h = 224;
  const double cx = 100;
  Sculpt s(w, h);
  // The wing, tail and fin outlines are written out as left and right pairs, so a change to one
  // needs the same change with the sign of its cx offset reversed in the other.
  s.polygon({{cx - 14, 96}, {cx - 96, 56}, {cx - 96, 44}, {cx - 20, 48}}, 0, 12, 8, kTrim);
  s.polygon({{cx + 14, 96}, {cx + 96, 56}, {cx + 96, 44}, {cx + 20, 48}}, 0, 12, 8, kTrim);
  s.polygon({{cx - 16, 150}, {cx - 92, 84}, {cx - 88, 66}, {cx - 16, 86}}, 2, 14, 10, kHull);
  s.polygon({{cx + 16, 150}, {cx + 92, 84}, {cx + 88, 66}, {cx + 16, 86}}, 2, 14, 10, kHull);
  s.polygon({{cx - 12, 40}, {cx - 50, 10}, {cx - 50, 2}, {cx - 14, 14}}, 0, 10, 5, kHull);
  s.polygon({{cx + 12, 40}, {cx + 50, 10}, {cx + 50, 2}, {cx + 14, 14}}, 0, 10, 5, kHull);
  // With radius 13 at 14 either side of the centre, the engines leave a 2-pixel gap, which the
  // fuselage cone covers from y 50 onwards.
  s.capsule({cx - 14, 20}, {cx - 14, 150}, 13, 4, 26, kTrim);
  s.capsule({cx + 14, 20}, {cx + 14, 150}, 13, 4, 26, kTrim);
  s.cone({cx, 50}, {cx, 220}, 16, 5, 8, 34, kHull);
  s.ellipsoid(cx, 168, 9, 26, 30, 16, kCanopy);
  s.ellipsoid(cx - 14, 10, 9, 6, 10, 4, kGlow, true);
  s.ellipsoid(cx + 14, 10, 9, 6, 10, 4, kGlow, true);
  // Unlike the paired shapes, these two blotches are not mirror images.
  s.toneEllipse(cx - 40, 100, 16, 10, -0.18);
  s.toneEllipse(cx + 46, 96, 14, 10, -0.18);
  s.decal(cx - 66, 88, 5, pal::kRed[2]);
  s.decal(cx + 66, 88, 5, pal::kRed[2]);
  return finish(s);
}

// Waves 5 and 8: a heavy flying-wing bomber with four engines.
Image enemyBomber() {
  const int w = 240, h = 192;
  const double cx = 120;
  Sculpt s(w, h);
  s.polygon({{cx, 186},
             {cx + 118, 64},
             {cx + 116, 44},
             {cx + 80, 56},
             {cx + 40, 30},
             {cx, 50},
             {cx - 40, 30},
             {cx - 80, 56},
             {cx - 116, 44},
             {cx - 118, 64}},
            0, 26, 26, kHull);
  s.ellipsoid(cx, 120, 28, 58, 10, 30, kHull);
  s.ellipsoid(cx, 150, 12, 18, 34, 10, kCanopy);
  // k runs over -2, -1, 1 and 2. The extra 8 pushes both pairs outwards to leave room for the
  // body: x is 86 and 154 for the inner engines, 60 and 180 for the outer. Each step outwards also
  // moves an engine 18 rows up, from 78 to 60, following the swept wing.
  for (int k = -2; k <= 2; ++k) {
    if (k == 0) continue;
    const double ex = cx + k * 26 + (k > 0 ? 8 : -8);
    const double ey = 96 - (k > 0 ? k : -k) * 18;
    s.capsule({ex, ey - 30}, {ex, ey + 16}, 8, 12, 12, kTrim);
    s.ellipsoid(ex, ey - 34, 6, 5, 22, 2, kGlow, true);
    s.ellipsoid(ex, ey + 16, 5, 4, 22, 2, kDarkE);
  }
  s.toneLine({cx - 100, 70}, {cx - 6, 170}, 3, -0.2);
  s.toneLine({cx + 100, 70}, {cx + 6, 170}, 3, -0.2);
  s.decal(cx - 80, 76, 7, pal::kWhiteMark);
  // The smaller red disc follows the white one and leaves a white rim 3 pixels wide.
  s.decal(cx - 80, 76, 4, pal::kRed[1]);
  s.decal(cx + 80, 76, 7, pal::kWhiteMark);
  s.decal(cx + 80, 76, 4, pal::kRed[1]);
  return finish(s);
}

// Wave 7 and the formation stretch: a round drone with a ring of thrusters and a red eye.
Image enemyOrb() {
  const int w = 160, h = 160;
  const double c = 80;
  Sculpt s(w, h);
  s.ellipsoid(c, c, 76, 76, 0, 14, kTrim);
  s.ellipsoid(c, c, 58, 58, 6, 10, kDarkE, true);
  // Six thrusters 60 degrees apart, starting at 30, so one sits straight below the centre and one
  // straight above. At distance 66 with radius 11 they reach 77, one pixel past the disc's 76.
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3 + kPi / 6;
    s.ellipsoid(c + 66 * dcos(a), c + 66 * dsin(a), 11, 11, 10, 12, kMetalE, true);
    s.ellipsoid(c + 66 * dcos(a), c + 66 * dsin(a), 5, 5, 20, 2, kGlow, true);
  }
  // Radius 50 over the dark disc's 58 leaves a dark ring 8 pixels wide round the hull.
  s.ellipsoid(c, c, 50, 50, 8, 40, kHull);
  s.ellipsoid(c, c + 14, 16, 16, 40, 12, kCanopy);
  s.decal(c, c + 16, 7, pal::kRed[2]);
  s.decal(c - 3, c + 12, 3, pal::kYellowWhite);
  s.toneLine({c - 50, c - 6}, {c + 50, c - 6}, 3, -0.25);
  return finish(s);
}

// A main battle tank, gun pointing down the screen.
Image tank() {
  const int w = 112, h = 152;
  const double cx = 56;
  // The shapes below refer to these entries by bare position, 0 to 3, so reordering the list
  // repaints the tank.
  std::vector<Material> mats = {
      {pal::kOlive, 0.55, 0.95, 0.10},  // hull
      {pal::kGrey, 0.25, 0.50, 0.00},   // tracks
      {pal::kOlive, 0.62, 0.95, 0.15},  // turret
      {pal::kOlive, 0.40, 0.90, 0.05},  // gun
  };
  Sculpt s(w, h);
  for (int side = -1; side <= 1; side += 2) {
    s.polygon(
        {{cx + side * 54, 8}, {cx + side * 36, 8}, {cx + side * 36, 136}, {cx + side * 54, 136}}, 0,
        10, 4, 1);
    for (int y = 12; y < 136; y += 8) {
      // Point holds doubles, and an int variable inside braces would be a narrowing conversion
      // that does not compile.
      const double yy = y;
      s.toneLine({cx + side * 52, yy}, {cx + side * 38, yy}, 3, -0.3);
    }
  }
  // The hull is 40 wide either side and the tracks begin at 36, so it overlaps them by 4 pixels
  // and no ground shows between.
  s.polygon({{cx - 40, 14},
             {cx + 40, 14},
             {cx + 40, 128},
             {cx + 34, 136},
             {cx - 34, 136},
             {cx - 40, 128}},
            4, 12, 8, 0);
  s.toneLine({cx - 30, 30}, {cx + 30, 30}, 2, -0.2);
  // The barrel starts at y 80, inside the turret, whose lower edge is at 104, so the joint stays
  // hidden.
  s.capsule({cx, 80}, {cx, 150}, 5, 26, 6, 3);
  s.ellipsoid(cx, 72, 28, 32, 14, 20, 2);
  s.ellipsoid(cx + 12, 58, 8, 8, 30, 8, 3);
  s.toneEllipse(cx - 10, 64, 10, 14, -0.15);
  return s.render(mats, 2);
}

}  // namespace zx::datagen
