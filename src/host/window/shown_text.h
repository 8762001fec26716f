// The text screen as the window showed it last, kept by its cells: the picture follows from the
// cells alone (no cursor is drawn), so it needs drawing again only when a cell changed, and a
// look costs 2,000 cells instead of the 256,000 pixels of the picture.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text_screen.h"

namespace zx::host {

class ShownText {
 public:
  // Whether `text` differs from the screen recorded last (always, when none is); records it.
  bool changed(const platform::TextScreen& text);
  // Nothing counts as shown any more: the next look is a change.
  void forget() { known_ = false; }

 private:
  std::array<uint16_t, platform::kTextColumns * platform::kTextRows> cells_{};
  bool known_ = false;
};

}  // namespace zx::host
