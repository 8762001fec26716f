// Ground targets: a missile or bomb exploding over a zone rectangle destroys it; explosions and
// smoke are drawn at half size over the target's place in the terrain window.
#include "objects/targets.h"

#include "game/game.h"
#include "game/sortie.h"
#include "objects/sound_effects.h"
#include "platform/wrap16.h"
#include "video/pictures.h"
#include "video/streamed_sprite.h"

namespace zx {

namespace {
// Top rows of the smoke window: a target gets smoke while its top row lies strictly inside
// scrollRow .. scrollRow + 190.
constexpr int32_t kSmokeWindowRows = 190;

// Draws the picture `name` from the blast slot with step 2, its middle row on the target's top
// row in the terrain window and its left edge on the target's left column.
void drawOverTarget(Sortie& so, const std::string& name, const ZoneTarget& t) {
  OpenBlastFile(so, name);
  const int32_t quarter = wrapInt16(so.blast.height) / 4;
  const int32_t row = static_cast<int32_t>(t.top) - so.scrollRow - quarter;
  const int32_t left = t.left;
  SpriteVisit visit;
  streamSprite(
      so, so.blast, 2,
      [row, left](int16_t i, int16_t j) { return screenOffset(row + i, left + j); }, visit);
  CloseBlastFile(so);
}
}  // namespace

std::string BlastFrameName(int16_t n) {
  // No caller passes a step below 1; such a step gets the first explosion frame.
  if (n <= 1) return "orb12ex1.vcx";
  if (n <= 5) return "orb12ex" + std::to_string(n) + ".vcx";
  if (n <= 9) return "orb12cb1.vcx";
  if (n <= 14) return "orb12cb2.vcx";
  if (n <= 20) return "orblowup.vcx";
  return "orb12ex4.vcx";
}

std::string SmokeFrameName(int16_t n) {
  if (n <= 1) return "smoke1.vcx";
  if (n == 2) return "smoke2.vcx";
  return "smoke3.vcx";
}

void TestTargetHit(Sortie& so, int16_t x, int16_t y) {
  Game& g = so.game;
  auto& m = g.machine;
  const int32_t r = so.scrollRow;
  for (uint8_t k = 1; k <= kZoneTargetCount; ++k) {
    const ZoneTarget t = g.zoneTargets[k];
    // Strict bounds on all four sides; the record's words are unsigned, the point signed.
    const bool rows = static_cast<int32_t>(t.top) - r < y && y < static_cast<int32_t>(t.bottom) - r;
    const bool cols = static_cast<int32_t>(t.left) < x && x < static_cast<int32_t>(t.right);
    if (!rows || !cols) continue;
    PlayBombTone(so);  // checks the sound switch itself
    so.targets.anyDestroyed = 1;
    so.targets.destroyed[k] = 1;
    DrawTargetSmoke(so, wrapInt16(m.random(3)), t);
    m.randomize();
    DrawTargetBlast(so, wrapInt16(m.random(3) + 1), t);
    PlayBlastNoise(so);
    so.targets.lastHit = k;
    so.targets.blastActive = 1;
    return;  // only the first target containing the point is hit
  }
}

void DrawTargetBlast(Sortie& so, int16_t n, ZoneTarget target) {
  drawOverTarget(so, BlastFrameName(n), target);
}

void DrawTargetSmoke(Sortie& so, int16_t n, ZoneTarget target) {
  drawOverTarget(so, SmokeFrameName(n), target);
}

void DrawSmokeOverTargets(Sortie& so) {
  Game& g = so.game;
  for (int k = 1; k <= kZoneTargetCount; ++k) {
    if (!so.targets.destroyed[k]) continue;
    const ZoneTarget t = g.zoneTargets[k];
    const int32_t top = t.top;
    if (so.scrollRow < top && top < so.scrollRow + kSmokeWindowRows)
      DrawTargetSmoke(so, wrapInt16(g.machine.random(3)), t);
  }
}

}  // namespace zx
