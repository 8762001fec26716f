// The small mark a host draws over its copy of the picture while the flight rewinds: two
// triangles pointing back, white edged in black, near the top right corner. Video memory and
// screenshots never have it.
#pragma once

#include <cstdint>

namespace zx::host {

void drawRewindMarker(uint32_t* pixels, int width, int height);

}  // namespace zx::host
