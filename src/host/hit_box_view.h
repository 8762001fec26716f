// The hit-box view: the shapes the game drew up for a frame (platform/hit_boxes.h), drawn over a
// copy of the screen (0x00RRGGBB pixels, 320 x 200), never into video memory. A box is drawn on
// its own edges; everything off the screen is clipped.
#pragma once

#include <cstdint>

#include "platform/hit_boxes.h"

namespace zx::host {

// Draws `shapes` over `pixels` (width x height, rows top to bottom), in their order; nothing when
// they are not valid.
void drawHitBoxes(const platform::HitShapes& shapes, uint32_t* pixels, int width, int height);

}  // namespace zx::host
