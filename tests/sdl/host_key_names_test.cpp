// The host key names of the binding lines against SDL's own (built with the window host only).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <string_view>

#include "host/key_table.h"

namespace zx::host {
namespace {
// The binding lines name host keys as SDL does: every name of the table is SDL's own for that
// scan code, and SDL finds the same scan code from it.
TEST(HostKeyNames, AreTheNamesSdlGivesTheScanCodes) {
  int named = 0;
  for (int n = 0; n < kHostKeyCount && n < SDL_NUM_SCANCODES; ++n) {
    const std::string_view mine = hostKeyName(n);
    if (mine.empty()) continue;
    ++named;
    EXPECT_EQ(mine, SDL_GetScancodeName(static_cast<SDL_Scancode>(n))) << n;
    EXPECT_EQ(SDL_GetScancodeFromName(std::string(mine).c_str()), n) << mine;
  }
  EXPECT_GT(named, 100);
}
}  // namespace
}  // namespace zx::host
