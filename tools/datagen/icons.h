// Desktop icons: the helicopter seen from above, as RGBA pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "palette.h"

namespace zx::datagen {

struct RgbaImage {
  int size = 0;
  std::vector<uint8_t> rgba;  // size * size * 4
};

// A square icon of the given size, drawn from the helicopter model with area averaging.
RgbaImage helicopterIcon(int size, const PaletteBytes& palette);

}  // namespace zx::datagen
