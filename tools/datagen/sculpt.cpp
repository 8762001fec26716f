/*
 * Builds a sprite as a height field and turns it into palette pixels. The solids all write through
 * place, which keeps the higher surface, while the paint, tone and decal calls change only pixels
 * that a solid has already covered. Four arrays indexed alike hold height, material, tone and
 * decal for each pixel, and render reads them without changing them. Add solids before surface
 * details, because a solid that replaces a pixel also clears its tone and decal.
 */
#include "sculpt.h"

#include <algorithm>
#include <cmath>

#include "mathx.h"

namespace zx::datagen {

// Projects p onto the line and clamps the position to the segment. With a = (0,0) and b = (10,0),
// p = (3,4) gives t = 0.3 and distance 4, while p = (-3,4) gives t = 0 and distance 5. A segment
// of no length gives t = 0 and the distance to a.
double segmentDistance(Point p, Point a, Point b, double& t) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
  t = clamp01(t);
  const double dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

bool insidePolygon(const std::vector<Point>& pts, Point p) {
  bool in = false;
  // Counts the edges crossed by a ray to the right; an odd count means inside. Starting j at the
  // last point closes the outline. An empty list never enters the loop, so the wrapped j is not
  // used.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Point a = pts[i], b = pts[j];
    // The first test also rules out horizontal edges, for which the division would be by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double polygonEdgeDistance(const std::vector<Point>& pts, Point p) {
  double best = 1e9, t;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
    best = std::min(best, segmentDistance(p, pts[j], pts[i], t));
  return best;
}

// Rows grow downwards, so a positive angle turns clockwise on the screen.
Point rotate(Point p, Point c, double angle) {
  const double s = dsin(angle), co = dcos(angle);
  const double dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + dx * co - dy * s, c.y + dx * s + dy * co};
}

Sculpt::Sculpt(int w, int h)
    : w_(w),
      h_(h),
      height_(static_cast<size_t>(w) * h, kEmpty),
      mat_(static_cast<size_t>(w) * h, 0),
      tone_(static_cast<size_t>(w) * h, 0.0),
      decal_(static_cast<size_t>(w) * h, -1) {}

void Sculpt::place(int x, int y, double hgt, int mat, bool over) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const size_t k = idx(x, y);
  // At equal height the later solid wins. With over set, a lower solid can also cut into a higher
  // one.
  if (over || hgt >= height_[k]) {
    height_[k] = hgt;
    mat_[k] = mat;
    decal_[k] = -1;
    tone_[k] = 0;
  }
}

void Sculpt::ellipsoid(double cx, double cy, double rx, double ry, double base, double lift,
                       int mat, bool over) {
  // The box has a spare pixel on each side because the casts truncate; the distance test at pixel
  // centres decides the real shape. Both radii must be above zero.
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      place(x, y, base + lift * std::sqrt(1 - d2), mat, over);
    }
}

void Sculpt::cone(Point a, Point b, double ra, double rb, double base, double lift, int mat,
                  bool over) {
  const double rmax = std::max(ra, rb);
  const int x0 = static_cast<int>(std::min(a.x, b.x) - rmax) - 1;
  const int x1 = static_cast<int>(std::max(a.x, b.x) + rmax) + 1;
  const int y0 = static_cast<int>(std::min(a.y, b.y) - rmax) - 1;
  const int y1 = static_cast<int>(std::max(a.y, b.y) + rmax) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double t;
      const double d = segmentDistance({x + 0.5, y + 0.5}, a, b, t);
      const double r = lerp(ra, rb, t);
      // Skipping radii of zero or less also keeps the division below valid. Halfway between radii
      // 4 and 2 the local radius is 3, so a pixel 1.8 from the axis has q = 0.6 and gets 0.8 of
      // the lift.
      if (r <= 0 || d > r) continue;
      const double q = d / r;
      place(x, y, base + lift * std::sqrt(1 - q * q), mat, over);
    }
}

void Sculpt::capsule(Point a, Point b, double r, double base, double lift, int mat, bool over) {
  cone(a, b, r, r, base, lift, mat, over);
}

void Sculpt::polygon(const std::vector<Point>& pts, double base, double lift, double bevel, int mat,
                     bool over) {
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const Point& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
    for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
      const Point p{x + 0.5, y + 0.5};
      if (!insidePolygon(pts, p)) continue;
      const double d = polygonEdgeDistance(pts, p);
      // The bevel is a quarter-round: with a bevel of 4, a pixel 2 inside the edge has q = 0.5 and
      // stands at about 0.87 of the lift. A bevel of 0 gives a flat top with upright sides.
      const double q = bevel > 0 ? clamp01(d / bevel) : 1.0;
      place(x, y, base + lift * std::sqrt(1 - (1 - q) * (1 - q)), mat, over);
    }
}

void Sculpt::paintEllipse(double cx, double cy, double rx, double ry, int mat) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      // The bounds must be tested before covered, which indexes the height array without a check.
      if (x < 0 || y < 0 || x >= w_ || y >= h_ || !covered(x, y)) continue;
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1) mat_[idx(x, y)] = mat;
    }
}

void Sculpt::paintPolygon(const std::vector<Point>& pts, int mat) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (covered(x, y) && insidePolygon(pts, {x + 0.5, y + 0.5})) mat_[idx(x, y)] = mat;
}

void Sculpt::toneLine(Point a, Point b, double width, double delta) {
  const int x0 = static_cast<int>(std::min(a.x, b.x) - width) - 1;
  const int x1 = static_cast<int>(std::max(a.x, b.x) + width) + 1;
  const int y0 = static_cast<int>(std::min(a.y, b.y) - width) - 1;
  const int y1 = static_cast<int>(std::max(a.y, b.y) + width) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (x < 0 || y < 0 || x >= w_ || y >= h_ || !covered(x, y)) continue;
      double t;
      // The width is the full width of the line, hence the half here. Deltas add up where separate
      // strokes overlap.
      if (segmentDistance({x + 0.5, y + 0.5}, a, b, t) <= width / 2) tone_[idx(x, y)] += delta;
    }
}

void Sculpt::toneEllipse(double cx, double cy, double rx, double ry, double delta) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      if (x < 0 || y < 0 || x >= w_ || y >= h_ || !covered(x, y)) continue;
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1) tone_[idx(x, y)] += delta;
    }
}

void Sculpt::decal(double cx, double cy, double r, uint8_t index) {
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      if (x < 0 || y < 0 || x >= w_ || y >= h_ || !covered(x, y)) continue;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) decal_[idx(x, y)] = index;
    }
}

Image Sculpt::render(const std::vector<Material>& mats, int outline, double crease) const {
  Image out(w_, h_, 0);
  // Light from the top left of the screen, fairly high.
  const double lx = -0.55, ly = -0.65, lz = 0.85;
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  // Pixels off the sprite or not covered give the caller's fallback, so each use below decides
  // what empty space means.
  auto hAt = [&](int x, int y, double fallback) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || !covered(x, y)) return fallback;
    return height_[idx(x, y)];
  };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!covered(x, y)) continue;
      const size_t k = idx(x, y);
      const double hc = height_[k];
      // Edges of the silhouette fall away to the ground, which rounds the outline.
      const double ground = hc - 6;
      // Central differences give the slope, and (-dx, -dy, 1) is the surface normal that is
      // compared with the light direction.
      const double dx = (hAt(x + 1, y, ground) - hAt(x - 1, y, ground)) / 2;
      const double dy = (hAt(x, y + 1, ground) - hAt(x, y - 1, ground)) / 2;
      const double nl = std::sqrt(dx * dx + dy * dy + 1);
      const double diff = (-dx * lx - dy * ly + lz) / (nl * ll);
      // Every material number given to the solids and paint calls must be a valid index into mats.
      const Material& m = mats[static_cast<size_t>(mat_[k])];
      // A flat surface has diff of about 0.71, so the default material gives 0.55 + 0.9 * (0.71 -
      // 0.8), about 0.47. Values outside 0..1 are clamped by the ramp.
      double v = m.base + m.contrast * (diff - 0.8) + tone_[k];
      if (diff > 0.97) v += m.shine;
      // Shadow cast by higher parts towards the bottom right.
      for (int step = 2; step <= 12; step += 2) {
        // Looks diagonally up and left for something that rises more than 0.9 per step: at step 4
        // it must stand more than 3.6 higher. Empty pixels cast nothing, and the break darkens a
        // pixel only once.
        const double hs = hAt(x - step, y - step, kEmpty);
        if (hs > hc + step * 0.9) {
          v -= 0.22;
          break;
        }
      }
      uint8_t colour = m.ramp.at(v);
      // A decal replaces the lit shade, but the crease and the outline come later and can still
      // cover it.
      if (decal_[k] >= 0) colour = static_cast<uint8_t>(decal_[k]);
      // A crease: a step down to a lower part.
      if (crease > 0) {
        // The fallback is the pixel's own height, so the silhouette's edge does not count as a
        // step. The shade falls on the lower side.
        const double hmax =
            std::max({hAt(x - 1, y, hc), hAt(x + 1, y, hc), hAt(x, y - 1, hc), hAt(x, y + 1, hc)});
        if (hmax - hc > crease && mat_[k] >= 0) colour = m.ramp.at(v - 0.45);
      }
      out.px[k] = colour;
    }
  if (outline > 0) {
    Image res = out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (!covered(x, y)) continue;
        bool edge = false;
        for (int oy = -outline; oy <= outline && !edge; ++oy)
          for (int ox = -outline; ox <= outline && !edge; ++ox) {
            // The limit gives a rounded brush: an outline of 1 takes in all eight neighbours, an
            // outline of 2 leaves out the four far corners.
            if (ox * ox + oy * oy > outline * outline + outline) continue;
            const int xx = x + ox, yy = y + oy;
            // The border of the sprite counts as empty, so a shape that touches it is outlined
            // there too.
            if (xx < 0 || yy < 0 || xx >= w_ || yy >= h_ || !covered(xx, yy)) edge = true;
          }
        if (edge) res.px[idx(x, y)] = pal::kOutline;
      }
    return res;
  }
  return out;
}

}  // namespace zx::datagen
