// Hazards: drifting clouds and artillery puffs, the anti-aircraft burst, the ground-to-air missile
// with its launcher box, and the blast sequence.
//
// Each hazard is drawn with the streamed sprite and then tests one point, taken from the last band
// and column its drawing visited, against the helicopter's box (strict bounds on every side).
//
// A picture with fewer rows or fewer columns than the step visits no pixel, so the drawing leaves
// no last band and column behind. Such a drawing has no hit point: it tests nothing and cannot
// bring the helicopter down, and the ground-to-air drawing then records an empty launcher box
// (all zeros), which no gun or rocket test can hit. The rule is the same for all three hazards: a
// hit needs something drawn to be hit by.
#include "objects/hazards.h"

#include <cstdint>
#include <string>

#include "game/game.h"
#include "game/sortie.h"
#include "objects/heli_box.h"
#include "objects/targets.h"
#include "platform/wrap16.h"
#include "video/pictures.h"
#include "video/streamed_sprite.h"

namespace zx {

namespace {

// True when the drawing visited at least one pixel, so its last band and column are its own.
bool visitedAPixel(const SpriteVisit& visit) {
  return visit.band > 0 && visit.column > 0;
}

// Notes a hazard's drawn pixels (their bounding box, edges on the outermost ones) and its test
// point for the hit-box view.
void noteHazard(Sortie& so, platform::HitRect drawn, platform::HitPoint test) {
  HitMarks& b = so.hitBoxes;
  if (b.hazards < HitMarks::kMaxHazards) b.hazard[static_cast<size_t>(b.hazards++)] = {drawn, test};
}

}  // namespace

void DrawClouds(Sortie& so, uint16_t s, int16_t a, int16_t b) {
  if (s < 1) s = 1;  // no caller passes 0; a step of 0 would draw as 1
  OpenSpriteFile(so, "clouds.vcx");
  const uint16_t width = so.sprite.width;
  // Band i + 1 lies one row above band i and column j + 1 one column left of column j: the
  // picture shows turned by a half turn. 640,000 reduced modulo 65,536 is 50,176.
  const int32_t ca = a, cb = b;
  SpriteVisit visit;
  streamSprite(
      so, so.sprite, wrapInt16(s),
      [ca, cb](int16_t i, int16_t j) { return 50176 - ca - screenOffset(cb + i, j); }, visit);
  CloseSpriteFile(so);
  if (!so.artilleryLive || !visitedAPixel(visit)) return;
  // The puff's top row, half a drawn width left of its leftmost column (unsigned 16-bit values).
  const uint16_t last = visit.offset;
  const uint16_t tr = wrapUint16(last / 320u);
  const uint16_t tc = wrapUint16(last % 320u - (width / s) / 2u);
  const int32_t left = last % 320u, top = last / 320u;
  noteHazard(so, {left, top, left + width / s - 1, top + so.sprite.height / s - 1}, {tc, tr});
  if (InsideHelicopterBox(so.helicopter, tr, tc)) LoseHelicopter(so.game, so.lostTo.artillery);
}

void FireFlak(Sortie& so) {
  auto& m = so.game.machine;
  // Drawn in this order: the row term first, then the column term.
  const int16_t r1 = wrapInt16(m.random(40) + so.weapons.missileNegX);
  const int16_t r2 = wrapInt16(m.random(100) + so.weapons.missileNegY);
  // The burst grows over its nine frames: steps 4, 4, 3, 3, 2, 2, 1, 1, 1.
  uint16_t s = wrapUint16(so.flakStep / 2u);
  if (s < 1) s = 1;

  OpenSpriteFile(so, "orb1.vcx");
  const uint16_t width = so.sprite.width;
  const uint16_t height = so.sprite.height;
  const int32_t row = r1, col = r2, step = s;
  SpriteVisit visit;
  streamSprite(
      so, so.sprite, wrapInt16(s),
      [row, col, step](int16_t i, int16_t j) {
        return 64000 - screenOffset(i, -j) - screenOffset(row, col) - screenOffset(step);
      },
      visit);
  CloseSpriteFile(so);

  if (visitedAPixel(visit)) {
    // The hit point is formed exactly: the products are signed 16-bit values and the sum is not
    // wrapped, so it may lie 65,536 away from the drawn offset (an undrawn position).
    const int32_t p = 64000 - (wrapInt16(screenOffset(visit.band)) - visit.column) -
                      wrapInt16(screenOffset(r1)) - r2 - wrapInt16(screenOffset(step));
    const int32_t u = p % 320;
    const int32_t v = p / 320;
    const uint16_t tc = wrapUint16(u - (width / s) / 2u);
    const uint16_t tr = wrapUint16(v - (height / s) / 2u);
    const int32_t right = visit.offset % 320u, top = visit.offset / 320u;
    noteHazard(so, {right - width / s + 1, top, right, top + height / s - 1}, {tc, tr});
    if (InsideHelicopterBox(so.helicopter, tr, tc)) LoseHelicopter(so.game, so.lostTo.flak);
  }

  so.flakStep = static_cast<uint8_t>(so.flakStep - 1u);
  if (so.flakStep < 1) so.flakStep = 9;
}

void DrawGroundToAir(Sortie& so, int16_t s, int16_t b) {
  if (s < 1) s = 1;
  const std::string name = so.launcher.hit ? BlastFrameName(wrapInt16(so.launcher.blastStep + 2))
                                           : std::string("grnd2air.vcx");
  OpenSpriteFile(so, name);
  const uint16_t width = so.sprite.width;
  const uint16_t height = so.sprite.height;
  const int32_t offset = b;
  SpriteVisit visit;
  streamSprite(
      so, so.sprite, s,
      [offset](int16_t i, int16_t j) { return 32000 + screenOffset(i, j) + offset; }, visit);
  CloseSpriteFile(so);

  if (!visitedAPixel(visit)) {
    so.launcher.left = so.launcher.top = so.launcher.right = so.launcher.bottom = 0;
    return;
  }
  // The box, with signed 16-bit arithmetic and truncating division.
  const int16_t left = wrapInt16(wrapInt16(screenOffset(visit.band, b)) % 320);
  const int16_t top = wrapInt16(wrapInt16(b + visit.column) / 320 + 100);
  const uint16_t drawnWidth = wrapUint16(width / wrapUint16(s));
  const uint16_t drawnHeight = wrapUint16(height / wrapUint16(s));
  so.launcher.left = wrapUint16(left);
  so.launcher.right = wrapUint16(left + drawnWidth);
  so.launcher.top = wrapUint16(top);
  so.launcher.bottom = wrapUint16(top + drawnHeight);
  so.hitBoxes.launcherDrawn = true;
  // Tested whichever picture was drawn, the missile or its explosion.
  if (InsideHelicopterBox(so.helicopter, top, left)) LoseHelicopter(so.game, so.lostTo.missile);
}

void DrawBlastSequence(Sortie& so, int16_t step) {
  OpenSpriteFile(so, BlastFrameName(step));
  if (so.game.heliLost) {
    so.enemy.offset = wrapUint16(screenOffset(so.helicopter.top, so.helicopter.left));
  }
  // The blast is drawn at the enemy's own depth, recedes, comes back and then grows; it never
  // gets a step below 1.
  if (step <= 18) {
    so.crashScale = static_cast<uint8_t>(so.enemy.depth + so.enemy.depthBias);
  } else if (step <= 24) {
    so.crashScale = static_cast<uint8_t>(so.crashScale - 1u);
  }
  if (so.crashScale == 0) so.crashScale = 1;
  // Bands go downwards and the whole picture sinks one row per step.
  const int32_t origin = so.enemy.offset, sink = step;
  SpriteVisit visit;
  streamSprite(
      so, so.sprite, wrapInt16(so.crashScale),
      [origin, sink](int16_t i, int16_t j) { return origin + screenOffset(i + sink, j); }, visit);
  CloseSpriteFile(so);
}

}  // namespace zx
