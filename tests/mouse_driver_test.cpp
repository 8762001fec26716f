// The mouse driver's buttons as the program reads them: a press is kept for the next read (a
// latch), so a press and its release between two reads are still a click.
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zx::platform {
namespace {

TEST(MouseDriverButtons, APressIsHeldForAtLeastTheNextRead) {
  struct Step {
    bool read;         // a read by the program, else the buttons the device holds now
    uint16_t buttons;  // what the read gives, or what the device holds
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"held", {{false, 1}, {true, 1}, {true, 1}}},
      {"a click between two reads", {{false, 1}, {false, 0}, {true, 1}, {true, 0}}},
      {"let go, read once more", {{false, 2}, {true, 2}, {false, 0}, {true, 0}}},
      {"a right click while the left is held",
       {{false, 1}, {true, 1}, {false, 3}, {false, 1}, {true, 3}, {true, 1}}},
      {"held, let go and pressed again",
       {{false, 1}, {true, 1}, {false, 0}, {false, 1}, {true, 1}}},
      {"two clicks between reads are one",
       {{false, 1}, {false, 0}, {false, 1}, {false, 0}, {true, 1}, {true, 0}}},
  };
  for (const Case& c : cases) {
    MouseDriver d;
    int n = 0;
    for (const Step& s : c.steps) {
      ++n;
      if (!s.read) {
        d.setButtons(s.buttons);
        continue;
      }
      uint16_t buttons = 0;
      int16_t x = 0, y = 0;
      d.read(buttons, x, y);
      EXPECT_EQ(buttons, s.buttons) << c.what << ", step " << n;
    }
  }
}

}  // namespace
}  // namespace zx::platform
