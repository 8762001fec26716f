// The window system's keys as PC keys: a table from SDL scan codes (the USB usage numbers of the
// physical keys, whatever the layout) to the PC key in the same place.
#pragma once

#include <array>

#include "platform/pc_keys.h"

namespace zx::host {

class ScancodeKeyMap {
 public:
  static constexpr int kScancodes = 512;  // SDL's scan codes run below this

  ScancodeKeyMap();
  // The PC key for an SDL scan code, or nullptr for a key the PC keyboard doesn't have.
  const platform::PcKey* find(int scancode) const;

 private:
  std::array<const platform::PcKey*, kScancodes> keys_{};
};

}  // namespace zx::host
