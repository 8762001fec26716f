// Shapes drawn over the frame just presented, in screen columns and rows, for a host's view of
// what a frame's tests used (the hit-box view). The platform and the hosts know them only as
// labelled boxes, pluses and dots in a colour; what each one means is the game's (the game loop
// fills them as it presents a frame, and nothing of the game reads them back).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zx::platform {

struct HitRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const HitRect&) const = default;
};

struct HitPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const HitPoint&) const = default;
};

enum class HitShapeKind : uint8_t {
  Box,   // the outline of `box`, on its edges
  Plus,  // a plus at `point`, its arms `arm` pixels long
  Dot,   // the pixel at `point`
};

struct HitShape {
  HitShapeKind kind = HitShapeKind::Box;
  HitRect box;
  HitPoint point;
  int32_t arm = 0;
  uint32_t colour = 0;  // 0x00RRGGBB (what the shape shows: see game/hit_marks.h)
};

// The shapes of one frame, drawn in their order (a later one over an earlier one). Held in place,
// with room for every shape a frame can have, so that handing them over each frame allocates
// nothing.
struct HitShapes {
  static constexpr size_t kCapacity = 128;

  bool valid = false;  // the screen shows the frame they belong to
  size_t count = 0;
  std::array<HitShape, kCapacity> shapes{};

  // Adds a shape; beyond the capacity it is left out.
  void add(const HitShape& shape) {
    if (count < kCapacity) shapes[count++] = shape;
  }
  const HitShape* begin() const { return shapes.data(); }
  const HitShape* end() const { return shapes.data() + count; }
};

}  // namespace zx::platform
