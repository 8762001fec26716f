/*
 * Draws hit shapes as one-pixel outlines, crosses and dots straight into a caller's pixel buffer.
 * The entry point walks the shapes in order, so a later one overwrites an earlier one where they
 * meet. Boxes and crosses break down into horizontal and vertical runs, and every write ends in
 * the one bounds-checked dot.
 */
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
    // Both ends are inclusive and clamped first, so a run far off the screen costs no steps: -5 to
    // 3 draws the four pixels 0 to 3.
    for (int32_t x = std::max(x0, 0); x <= std::min(x1, w_ - 1); ++x) dot(x, y, c);
  }
  void down(int32_t x, int32_t y0, int32_t y1, uint32_t c) {
    if (x < 0 || x >= w_) return;
    for (int32_t y = std::max(y0, 0); y <= std::min(y1, h_ - 1); ++y) dot(x, y, c);
  }
  void box(const platform::HitRect& r, uint32_t c) {
    // Opposite edges may come in either order; unsorted, a run from 10 to 5 would draw nothing.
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

void drawHitBoxes(const platform::HitShapes& shapes, uint32_t* pixels, int width, int height) {
  if (!shapes.valid) return;
  Canvas canvas(pixels, width, height);
  for (const platform::HitShape& s : shapes) {
    switch (s.kind) {
      case platform::HitShapeKind::Box:
        canvas.box(s.box, s.colour);
        break;
      case platform::HitShapeKind::Plus:
        canvas.plus(s.point, s.arm, s.colour);
        break;
      case platform::HitShapeKind::Dot:
        canvas.dot(s.point.x, s.point.y, s.colour);
        break;
    }
  }
}

}  // namespace zx::host
