/*
 * Compares the text screen with a packed copy from the last look and refreshes that copy in the
 * same pass.
 */
#include "host/window/shown_text.h"

namespace zx::host {

bool ShownText::changed(const platform::TextScreen& text) {
  bool same = known_;
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const platform::TextScreen::Cell& c = text.cell(column, row);
      const auto packed = static_cast<uint16_t>(c.ch | c.colour << 8);
      uint16_t& kept = cells_[static_cast<size_t>(row * platform::kTextColumns + column)];
      // The loop goes on after a difference, because the remaining cells must still be recorded.
      same = same && kept == packed;
      kept = packed;
    }
  }
  known_ = true;
  return !same;
}

}  // namespace zx::host
