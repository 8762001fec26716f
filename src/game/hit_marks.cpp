/*
 * Turns the boxes and points noted in a HitMarks into a list of coloured shapes for the hit-box
 * view. The small helpers each build one kind of shape, and hitShapes adds them in drawing order,
 * so later shapes lie over earlier ones. At most 40 + 2 + 2 + 16 + 2 + 32 + 1 = 95 shapes come
 * from one frame.
 */
#include "game/hit_marks.h"

namespace zx {

namespace {
// Every shape of a frame fits: two boxes a target, the launcher, the enemy, its collision points,
// a box and a point a hazard, the helicopter, the muzzle, the rocket pixels and the impact.
static_assert(2 * HitMarks::kTargets + 2 + HitMarks::kMaxEnemies + 2 * HitMarks::kMaxHazards + 2 +
                      HitMarks::kMaxRocketPoints + 1 <=
                  platform::HitShapes::kCapacity,
              "the hit-box view would leave shapes out");

platform::HitShape box(const HitRect& r, uint32_t colour) {
  return {platform::HitShapeKind::Box, r, {}, 0, colour};
}
platform::HitShape plus(const HitPoint& p, int32_t arm, uint32_t colour) {
  return {platform::HitShapeKind::Plus, {}, p, arm, colour};
}
platform::HitShape dot(const HitPoint& p, uint32_t colour) {
  return {platform::HitShapeKind::Dot, {}, p, 0, colour};
}
bool emptyBox(const HitRect& r) {
  return r.left == r.right || r.top == r.bottom;
}
}  // namespace

platform::HitShapes hitShapes(const HitMarks& m) {
  namespace c = hit_colours;
  platform::HitShapes out;
  out.valid = m.valid;
  if (!m.valid) return out;
  for (const auto& t : m.targets) {
    const HitRect& r = t.box;
    // The rows are compared with each other, not with zero, because the scroll row has shifted
    // them: an all-zero record may arrive here with top and bottom both 150.
    if (r.left == 0 && r.top == r.bottom && r.right == 0) continue;  // an empty record
    if (!t.destroyed) {
      out.add(box(r, c::kTarget));
      continue;
    }
    out.add(box(r, c::kTargetDestroyed));
    // The inset takes 4 off each dimension, so a smaller box would collapse or invert: columns 10
    // to 14 would become 12 to 12, while 10 to 15 still leaves 12 to 13.
    if (r.right - r.left > 4 && r.bottom - r.top > 4)
      out.add(box({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, c::kTargetDestroyed));
  }
  if (!emptyBox(m.launcher))
    out.add(m.launcherDrawn ? box(m.launcher, c::kLauncher) : box(m.launcher, c::kNotDrawn));
  if (!emptyBox(m.enemy)) {
    // The first match decides: a box kept from an earlier frame is grey whatever its level flags
    // say, and the helicopter's level wins over the gun's.
    if (!m.enemyDrawn)
      out.add(box(m.enemy, c::kNotDrawn));
    else if (m.enemySameLevel)
      out.add(box(m.enemy, c::kEnemySameLevel));
    else if (m.enemyGunLevel)
      out.add(box(m.enemy, c::kEnemyGunLevel));
    else
      out.add(box(m.enemy, c::kEnemyOther));
  }
  for (int n = 0; n < m.collisions; ++n)
    out.add(plus(m.collision[static_cast<size_t>(n)], 1, c::kEnemySameLevel));
  for (int n = 0; n < m.hazards; ++n) {
    const auto& h = m.hazard[static_cast<size_t>(n)];
    out.add(box(h.drawn, c::kHazard));
    out.add(plus(h.test, 2, c::kTestPoint));
  }
  out.add(box(m.heli, c::kHeli));
  out.add(plus(m.muzzle, 1, c::kMuzzle));
  for (int n = 0; n < m.rocketPoints; ++n)
    out.add(dot(m.rocket[static_cast<size_t>(n)], c::kRocket));
  if (m.impactTested) out.add(plus(m.impact, 3, c::kImpact));
  return out;
}

}  // namespace zx
