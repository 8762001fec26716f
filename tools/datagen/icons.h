// Desktop icons: the helicopter seen from above, as RGBA pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

namespace zx::datagen {

struct RgbaImage {
  int size = 0;
  std::vector<uint8_t> rgba;  // size * size * 4
};

// A square icon of the given size, drawn from the helicopter model with area averaging.
RgbaImage helicopterIcon(int size, const PaletteBytes& palette);

// The small icons (16 to 48 pixels), drawn for their size: a bold white helicopter, nose up, on
// a dark blue disc with a gold ring, so that it reads on dark and light panels alike.
RgbaImage badgeIcon(int size);

// The same badge as a scalable (SVG) icon.
std::string badgeIconSvg();

}  // namespace zx::datagen
