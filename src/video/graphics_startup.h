// Entering the 320 x 200 x 256-colour mode through the graphics library, with a user-installed
// driver chosen from a table and the library's own adapter detection as the fall-back.
#pragma once

#include <cstdint>
#include <string_view>

namespace zx {

struct Game;

struct DriverChoice {
  std::string_view name;  // empty: no driver installed, the library detects the adapter itself
  int16_t detectResult;   // what the driver's detect function returns (-1: ask DetectGraph)
};

// The driver table, indexed by `driverChoice` 0 to 7.
const DriverChoice& driverTableEntry(int16_t driverChoice);

void StartGraphics(Game& game, int16_t driverChoice);

}  // namespace zx
