// The helicopter's weapons. The gun and the rockets test every pixel they write against the enemy
// box and the launcher box; the missile and the bomb test their impact against the ground targets.
#include "objects/weapons.h"

#include <array>
#include <string_view>

#include "game/game.h"
#include "game/sortie.h"
#include "objects/heli_box.h"
#include "objects/sound_effects.h"
#include "objects/targets.h"
#include "platform/wrap16.h"
#include "video/pictures.h"
#include "video/streamed_sprite.h"

namespace zx {

namespace {
constexpr uint8_t kBulletStep = 4;
constexpr uint8_t kFirstRocketStep = 4;
constexpr uint8_t kLastRocketStep = 30;
constexpr uint8_t kFlightSteps = 10;  // missile steps in flight before the explosion frames
constexpr uint8_t kImpactStep = 14;
constexpr std::array<std::string_view, 4> kExplosionFrames = {"b1.vcx", "b2.vcx", "b3.vcx",
                                                              "b4.vcx"};

bool soundOn(const Sortie& so) {
  return so.game.soundOn != 0;
}
}  // namespace

WeaponHit WeaponHitAt(Sortie& so, int32_t p, bool gun) {
  // The written pixel lands at the low 16 bits of p; the test reads p itself, so a position above
  // the top edge (negative p) gives a row or column far outside every box.
  const int32_t tr = wrapUint16(p / 320);
  const int32_t tc = wrapUint16(p % 320);
  const int16_t box = wrapInt16(so.enemy.offset);  // 32,768 and up read negative
  const int32_t ey = box / 320;
  const int32_t ex = box % 320;
  const int32_t rows = wrapInt16(so.enemy.rows);
  const int32_t cols = wrapInt16(so.enemy.cols);
  bool enemy = ey < tr && tr < ey + rows && ex < tc && tc < ex + cols;
  if (gun) {
    const int32_t s = so.enemy.depth + so.enemy.depthBias;
    enemy = enemy && so.helicopter.scale - 6 < s && s < so.helicopter.scale - 2;
  }
  if (enemy) {
    so.blastSequence = 1;
    return WeaponHit::Enemy;
  }
  const auto row = wrapUint16(tr);
  const auto col = wrapUint16(tc);
  if (so.launcher.top < row && row < so.launcher.bottom && so.launcher.left < col &&
      col < so.launcher.right) {
    so.launcher.hit = 1;
    return WeaponHit::Launcher;
  }
  return WeaponHit::None;
}

void FireGunBurst(Sortie& so) {
  OpenSpriteFile(so, "bul1.vcx");
  const int32_t w = wrapInt16(so.sprite.width);
  const int32_t h = wrapInt16(so.sprite.height);
  const int32_t hH = heliDrawnHeight(so);
  const uint32_t bandBytes = w > 0 ? static_cast<uint32_t>(2 * w) : 0;
  // Bands of two file rows; only file columns 7, 8 and 9 of each band's first row are drawn,
  // unscaled. Bands above the top of the screen are read but not written.
  for (int32_t i = 1; i <= h / 2; ++i) {
    readBand(so, so.sprite, bandBytes);
    for (int32_t j = 8; j <= 10; ++j) {
      const uint8_t p = so.rowBuffer[static_cast<size_t>(j - 1)];
      if (p == 0 || so.weapons.bulletStep * i + so.helicopter.negY >= 200 - hH) continue;
      // The pixel goes j - 8 columns right of the tracer's line; the tested position lies as
      // many columns to its left, the whole bracket taken as a signed 16-bit value.
      const int32_t rise = screenOffset(so.weapons.bulletStep * i);
      so.plot(wrapUint16(so.helicopter.gunOrigin - rise + (j - 8)), p);
      const int32_t tested = so.helicopter.gunOrigin - wrapInt16(rise + j - 8);
      if (WeaponHitAt(so, tested, true) != WeaponHit::None) break;
    }
  }
  CloseSpriteFile(so);
  if (soundOn(so)) PlayShotTone(so);
  so.weapons.bulletStep = kBulletStep;
  so.weapons.gunFiring = 0;
}

void AdvanceRockets(Sortie& so) {
  const int32_t hH = heliDrawnHeight(so);
  const int32_t step = so.weapons.rocketStep;
  // From step 21 on 1,600 x step no longer fits 16 bits: the tested position is then 65,536
  // above the unwrapped one, as the 16-bit product was on the PC.
  const int32_t rise = wrapInt16(1600 * step);
  const int32_t n = 4 - step / 8;  // streak width: 4, 3, 2, 1 pixels as the salvo climbs
  for (int32_t i = 1; i <= 8; ++i) {
    const auto colour = static_cast<uint8_t>(200 + i);
    for (int32_t k = n; k >= 1; --k) {
      if (step * i + so.helicopter.negY >= 200 - hH) continue;
      const int32_t pos = static_cast<int32_t>(so.helicopter.gunOrigin) - wrapInt16(k + i) -
                          wrapInt16(screenOffset(i)) - rise;
      so.plot(wrapUint16(pos), colour);
      HitMarks& marks = so.hitBoxes;
      if (marks.rocketPoints < HitMarks::kMaxRocketPoints)
        marks.rocket[static_cast<size_t>(marks.rocketPoints++)] = {wrapUint16(pos % 320),
                                                                   wrapUint16(pos / 320)};
      const WeaponHit hit = WeaponHitAt(so, pos, false);
      if (hit == WeaponHit::Enemy)
        so.weapons.rocketsLive = 0;  // the remaining streaks are still drawn
      if (hit != WeaponHit::None) break;
    }
  }
  if (soundOn(so)) PlayShotTone(so);
  so.weapons.rocketStep = static_cast<uint8_t>(so.weapons.rocketStep + 1);
  if (so.weapons.rocketStep > kLastRocketStep) {
    so.weapons.rocketStep = kFirstRocketStep;
    so.weapons.rocketsLive = 0;
  }
}

// When the bomb is not drawn at its last step (released too high on the screen), or a picture
// has fewer rows or columns than the step, the impact is still tested: at the position the
// drawing's last band and column (H div s, W div s) give, whether or not it was visited.
void AdvanceMissile(Sortie& so) {
  const uint8_t ms = so.weapons.missileStep;
  const bool flying = ms <= kFlightSteps;
  const std::string_view name =
      flying ? std::string_view("m1.vcx")
             : kExplosionFrames[static_cast<size_t>(ms >= kImpactStep ? 3 : ms - kFlightSteps - 1)];
  int32_t s = flying ? ms + so.helicopter.scale : so.helicopter.scale;
  if (s < 1) s = 1;
  OpenSpriteFile(so, name);
  const int32_t w = wrapInt16(so.sprite.width);
  const int32_t h = wrapInt16(so.sprite.height);
  const int32_t base = 64000 - screenOffset(so.weapons.missileNegY, so.weapons.missileNegX) -
                       screenOffset(so.weapons.bombMode ? 10 * ms : s);
  auto dest = [base](int32_t i, int32_t j) { return base - screenOffset(i, -j); };
  SpriteVisit visit;
  const bool drawn = !so.weapons.bombMode || 10 * ms + so.helicopter.negY < 200 - h / s;
  if (drawn) streamSprite(so, so.sprite, wrapInt16(s), dest, visit);

  if (ms == kImpactStep) {
    const auto last = wrapUint16(dest(h / s, w / s));
    const auto x = wrapInt16(last % 320u - (w / s) / 2);
    const auto y = wrapInt16(last / 320u + (h / s) / 2);
    so.hitBoxes.impactTested = true;
    so.hitBoxes.impact = {x, y};
    TestTargetHit(so, x, y);
  }
  CloseSpriteFile(so);
  if (soundOn(so)) {
    if (so.weapons.bombMode)
      PlayBombTone(so);
    else
      PlayMissileTone(so);
  }
  so.weapons.missileStep = static_cast<uint8_t>(so.weapons.missileStep + 1);
  if (so.weapons.missileStep > kImpactStep) {
    so.weapons.missileStep = 1;
    so.weapons.missileLive = 0;
    so.weapons.bombMode = 0;
  }
}

}  // namespace zx
