// Sprite modelling: a sprite is built as a height field with a material per pixel, lit from
// the top left of the screen, and cut into palette ramps with a dark outline. Sprites are
// modelled the way they show on the screen; the caller turns them into file order.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "palette.h"

namespace zx::datagen {

struct Material {
  Ramp ramp;
  double base = 0.55;     // brightness of a flat surface
  double contrast = 0.9;  // how strongly the slope to the light changes it
  double shine = 0.0;     // extra brightness on the surfaces facing the light most
};

struct Point {
  double x, y;
};

class Sculpt {
 public:
  Sculpt(int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }

  // Solids, each raised over `base` by up to `lift` with a rounded profile. A solid only
  // replaces pixels where it stands at least as high as what is there (union by height),
  // unless `over` is set (then it always replaces).
  void ellipsoid(double cx, double cy, double rx, double ry, double base, double lift, int mat,
                 bool over = false);
  void capsule(Point a, Point b, double r, double base, double lift, int mat, bool over = false);
  // A tapered capsule: radius ra at a, rb at b.
  void cone(Point a, Point b, double ra, double rb, double base, double lift, int mat,
            bool over = false);
  // A polygon with bevelled edges: full height `lift` from `bevel` pixels inside the edge.
  void polygon(const std::vector<Point>& pts, double base, double lift, double bevel, int mat,
               bool over = false);

  // Surface paint: changes the material or the brightness of pixels already covered.
  void paintEllipse(double cx, double cy, double rx, double ry, int mat);
  void paintPolygon(const std::vector<Point>& pts, int mat);
  void toneLine(Point a, Point b, double width, double delta);
  void toneEllipse(double cx, double cy, double rx, double ry, double delta);
  // Fixed palette index, kept through lighting (lamps, markings).
  void decal(double cx, double cy, double r, uint8_t index);

  // Light and cut into the palette. `outline` pixels of kOutline run inside the silhouette;
  // `creases` marks height steps above the given size with a darker shade.
  Image render(const std::vector<Material>& mats, int outline, double crease = 6.0) const;

 private:
  bool covered(int x, int y) const { return height_[idx(x, y)] > kEmpty; }
  size_t idx(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  void place(int x, int y, double hgt, int mat, bool over);

  static constexpr double kEmpty = -1e9;
  int w_, h_;
  std::vector<double> height_;
  std::vector<int> mat_;
  std::vector<double> tone_;
  std::vector<int> decal_;
};

// Distance from p to the segment a-b, and the position t (0..1) of the nearest point.
double segmentDistance(Point p, Point a, Point b, double& t);
bool insidePolygon(const std::vector<Point>& pts, Point p);
double polygonEdgeDistance(const std::vector<Point>& pts, Point p);
// Point rotated by angle (radians) around centre c.
Point rotate(Point p, Point c, double angle);

}  // namespace zx::datagen
