// Enemy craft and tanks. One craft at a time, drawn every frame at the depth step
// enemyDepth + enemyDepthBias; at heliScale - 4 it is at the helicopter's level, where the
// depth-match square shows and a collision loses the helicopter.
#include "objects/enemies.h"

#include <array>
#include <string_view>

#include "game/game.h"
#include "game/sortie.h"
#include "objects/heli_box.h"
#include "platform/files.h"
#include "platform/wrap16.h"
#include "video/pictures.h"
#include "video/streamed_sprite.h"

namespace zx {

namespace {
// The craft of each wave, 1 to 8 (index 0 unused).
constexpr std::array<std::string_view, 9> kWaveCraft = {"ob5.vcx",   "ob5.vcx",  "orb13.vcx",
                                                        "ob5.vcx",   "jet1.vcx", "orb12.vcx",
                                                        "orb13.vcx", "orb6.vcx", "orb12.vcx"};
constexpr uint8_t kFastWave = 2;  // this wave's craft moves twice as fast
constexpr int16_t kTankColumnLimit = 100;
constexpr uint8_t kRowDriftLimit = 200;

std::string_view waveCraft(uint8_t wave) {
  return wave < kWaveCraft.size() ? kWaveCraft[wave] : kWaveCraft[1];
}

// The enemy's screen box, derived from the last offset its drawing visited.
struct EnemyBox {
  int16_t xL, yT, xR, yB, cx, cy;
};

EnemyBox boxFrom(uint16_t last, int16_t cols, int16_t rows) {
  EnemyBox b{};
  b.xR = wrapInt16(last % 320u);
  b.yB = wrapInt16(last / 320u);
  b.xL = wrapInt16(b.xR - cols);
  b.yT = wrapInt16(b.yB - rows);
  b.cx = wrapInt16(b.xL + (b.xR - b.xL) / 2);
  b.cy = wrapInt16(b.yT + (b.yB - b.yT) / 2);
  return b;
}
}  // namespace

void RunEnemyWaves(Sortie& so) {
  auto& m = so.game.machine;
  const int32_t r32 = so.scrollRow;
  const uint16_t h = so.terrain.height;
  // Window bounds in 16-bit unsigned arithmetic, compared with R as non-negative values.
  const int32_t b1 = wrapUint16(h - h / 2u - 100u);
  const int32_t b2 = wrapUint16(h - 450u);
  const int32_t tankRow = wrapUint16(h - 350u);

  const int16_t t = so.enemy.travel;
  const int16_t r = wrapInt16(r32);
  m.randomize();
  if (r32 % 50 == 0) {
    so.enemy.drift = wrapInt16(so.enemy.drift + 2);
    if (so.enemy.drift > 100) so.enemy.drift = wrapInt16(m.random(200));
  }
  if (r32 % 100 == 0) {
    so.enemy.depthBias = wrapInt16(m.random(8));
    so.enemy.depth = wrapInt16(m.random(8) + 2);
  }
  const int16_t x0 = wrapInt16(so.enemy.drift - t);
  const int16_t y0 = wrapInt16(so.enemy.drift - r);

  if (b1 < r32 && r32 < b2) {
    DrawEnemyCraft(so, waveCraft(so.enemy.wave), x0, wrapInt16(y0 + 30));
    if (so.enemy.wave == kFastWave) so.enemy.travel = wrapInt16(so.enemy.travel + 1);
  }
  if (100 <= r32 && r32 <= b1) {
    so.enemy.rowDrift = static_cast<uint8_t>(so.enemy.rowDrift + 4);
    if (so.enemy.rowDrift > kRowDriftLimit) so.enemy.rowDrift = 1;
    DrawEnemyCraft(so, "orb6.vcx", x0, wrapInt16(y0 + 30));
  }
  if (r32 >= tankRow) {
    so.enemy.tankMode = 1;
    DrawEnemyCraft(so, "tank1.vcx", x0, y0);
    DrawEnemyCraft(so, "tank1.vcx", wrapInt16(x0 + 40), wrapInt16(y0 + 20));
    so.enemy.tankMode = 0;
  }
}

namespace {
// Notes the drawing and, at the helicopter's level, the point of its collision test, for the
// hit-box view.
void noteEnemy(Sortie& so, const EnemyBox& b, int16_t s) {
  HitMarks& marks = so.hitBoxes;
  marks.enemyDrawn = true;
  if (s == so.helicopter.scale - 4 && marks.collisions < HitMarks::kMaxEnemies)
    marks.collision[static_cast<size_t>(marks.collisions++)] = {b.cx, b.yB};
}
}  // namespace

// A picture with fewer rows or columns than the step visits no band or no column. The box and
// the marker are then computed all the same, from band and column 0 for the indices not reached
// and from the enemyLastOffset of the previous drawing, which the drawing leaves unchanged.
uint16_t DrawEnemyCraft(Sortie& so, std::string_view name, int16_t x, int16_t y) {
  Game& g = so.game;
  if (so.enemy.tankMode && x > kTankColumnLimit) x = kTankColumnLimit;
  const int16_t s = wrapInt16(so.enemy.depth + so.enemy.depthBias);
  // The step is never below 2 in play; a smaller one is drawn with step 1 rather than divide by 0.
  const int16_t step = s < 1 ? int16_t{1} : s;
  OpenSpriteFile(so, name.substr(0, platform::kMaxFileName));
  const int16_t w = wrapInt16(so.sprite.width);
  const int16_t h = wrapInt16(so.sprite.height);
  const int16_t cols = wrapInt16(w / step);
  const int16_t rows = wrapInt16(h / step);

  const int32_t rowTerm = wrapInt16(y + so.frameCounter + so.enemy.rowDrift);
  const int32_t colTerm = wrapInt16(x + so.enemy.colDrift);
  so.enemy.anchor = wrapUint16(screenOffset(rowTerm + rows, colTerm + cols / 2));
  so.enemy.cols = wrapUint16(cols);
  so.enemy.rows = wrapUint16(rows);

  SpriteVisit visit{0, 0, so.enemy.lastOffset};
  streamSprite(
      so, so.sprite, step,
      [rowTerm, colTerm](int16_t i, int16_t j) { return screenOffset(rowTerm + i, colTerm + j); },
      visit);
  so.enemy.lastOffset = visit.offset;
  CloseSpriteFile(so);

  // Marker dot below the centre column; its distance changes with the helicopter's frame.
  const int16_t numerator = wrapInt16(5 * so.helicopter.frameIndex + visit.band + so.enemy.depth +
                                      5 * so.enemy.depthBias);
  const int16_t down = wrapInt16(numerator / (so.enemy.depthBias + 1));
  so.plot(wrapUint16(so.enemy.lastOffset + screenOffset(down, -(visit.column / 2))), 255);

  if (so.enemy.anchor > 200) so.enemy.travel = wrapInt16(so.enemy.travel + 1);

  const EnemyBox b = boxFrom(so.enemy.lastOffset, cols, rows);
  so.enemy.offset = wrapUint16(screenOffset(b.yT, b.xL));
  noteEnemy(so, b, s);

  if (s == so.helicopter.scale - 4) {
    // The square goes straight onto the screen, so it shows only until the frame is presented.
    g.machine.graph().rectangle(b.cx, b.cy, wrapInt16(b.xR - (b.xR - b.xL) / 2),
                                wrapInt16(b.yB - (b.yB - b.yT) / 2));
    // Strictly inside: the bottom row and centre column read signed, the helicopter box unsigned.
    if (InsideHelicopterBox(so.helicopter, b.yB, b.cx))
      LoseHelicopter(so.game, so.lostTo.collision);
  }
  return so.enemy.anchor;
}

}  // namespace zx
