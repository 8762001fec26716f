#include "host/rewind_marker.h"

#include <cstdlib>

namespace zx::host {

namespace {
constexpr int kHalfHeight = 5;  // each triangle is 11 rows high and 6 columns wide
constexpr int kMargin = 6;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Whether (x, y) lies in the triangle whose point is at column `tip`, row `mid`.
bool inTriangle(int x, int y, int tip, int mid) {
  const int dy = std::abs(y - mid);
  return x >= tip + dy && x <= tip + kHalfHeight;
}
}  // namespace

void drawRewindMarker(uint32_t* pixels, int width, int height) {
  const int right = width - kMargin;
  const int mid = kMargin + kHalfHeight;
  const int tips[2] = {right - 2 * (kHalfHeight + 1) - 1, right - kHalfHeight - 1};
  for (int y = mid - kHalfHeight - 1; y <= mid + kHalfHeight + 1; ++y) {
    for (int x = tips[0] - 1; x <= right + 1; ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      bool inside = false, edge = false;
      for (int tip : tips) {
        inside = inside || inTriangle(x, y, tip, mid);
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) edge = edge || inTriangle(x + dx, y + dy, tip, mid);
      }
      if (inside)
        pixels[y * width + x] = kWhite;
      else if (edge)
        pixels[y * width + x] = kBlack;
    }
  }
}

}  // namespace zx::host
