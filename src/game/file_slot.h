// A picture file open in one of the game's file slots, with the two header words last read.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace zx {

struct FileSlot {
  platform::File file;
  uint16_t width = 0;
  uint16_t height = 0;
};

}  // namespace zx
