#include "host/hit_box_view.h"

#include <algorithm>

namespace zx::host {

namespace {
class Canvas {
 public:
  Canvas(uint32_t* pixels, int width, int height) : pixels_(pixels), w_(width), h_(height) {}

  void dot(int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && x < w_ && y >= 0 && y < h_) pixels_[static_cast<size_t>(y) * w_ + x] = c;
  }
  void across(int32_t x0, int32_t x1, int32_t y, uint32_t c) {
    if (y < 0 || y >= h_) return;
    for (int32_t x = std::max(x0, 0); x <= std::min(x1, w_ - 1); ++x) dot(x, y, c);
  }
  void down(int32_t x, int32_t y0, int32_t y1, uint32_t c) {
    if (x < 0 || x >= w_) return;
    for (int32_t y = std::max(y0, 0); y <= std::min(y1, h_ - 1); ++y) dot(x, y, c);
  }
  void box(const platform::HitRect& r, uint32_t c) {
    const int32_t x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
    const int32_t y0 = std::min(r.top, r.bottom), y1 = std::max(r.top, r.bottom);
    across(x0, x1, y0, c);
    across(x0, x1, y1, c);
    down(x0, y0, y1, c);
    down(x1, y0, y1, c);
  }
  void plus(const platform::HitPoint& p, int32_t arm, uint32_t c) {
    across(p.x - arm, p.x + arm, p.y, c);
    down(p.x, p.y - arm, p.y + arm, c);
  }

 private:
  uint32_t* pixels_;
  int w_, h_;
};
}  // namespace

void drawHitBoxes(const platform::HitBoxes& b, uint32_t* pixels, int width, int height) {
  if (!b.valid) return;
  namespace c = hit_colours;
  Canvas canvas(pixels, width, height);
  for (const auto& t : b.targets) {
    const platform::HitRect& r = t.box;
    if (r.left == 0 && r.top == r.bottom && r.right == 0) continue;  // an empty record
    if (!t.destroyed) {
      canvas.box(r, c::kTarget);
      continue;
    }
    canvas.box(r, c::kTargetDestroyed);
    if (r.right - r.left > 4 && r.bottom - r.top > 4)
      canvas.box({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, c::kTargetDestroyed);
  }
  auto empty = [](const platform::HitRect& r) { return r.left == r.right || r.top == r.bottom; };
  if (!empty(b.launcher)) canvas.box(b.launcher, b.launcherDrawn ? c::kLauncher : c::kNotDrawn);
  if (!empty(b.enemy)) {
    const uint32_t colour = !b.enemyDrawn      ? c::kNotDrawn
                            : b.enemySameLevel ? c::kEnemySameLevel
                            : b.enemyGunLevel  ? c::kEnemyGunLevel
                                               : c::kEnemyOther;
    canvas.box(b.enemy, colour);
  }
  for (int n = 0; n < b.collisions; ++n)
    canvas.plus(b.collision[static_cast<size_t>(n)], 1, c::kEnemySameLevel);
  for (int n = 0; n < b.hazards; ++n) {
    const auto& h = b.hazard[static_cast<size_t>(n)];
    canvas.box(h.drawn, c::kHazard);
    canvas.plus(h.test, 2, c::kTestPoint);
  }
  canvas.box(b.heli, c::kHeli);
  canvas.plus(b.muzzle, 1, c::kMuzzle);
  for (int n = 0; n < b.rocketPoints; ++n)
    canvas.dot(b.rocket[static_cast<size_t>(n)].x, b.rocket[static_cast<size_t>(n)].y, c::kRocket);
  if (b.impactTested) canvas.plus(b.impact, 3, c::kImpact);
}

}  // namespace zx::host
