// The console's 80 x 25 character screen: teletype-style writing with wrap and scroll.
#include "platform/text_screen.h"

#include <algorithm>

namespace zx::platform {

uint32_t textColourRgb(uint8_t colour) {
  // The 16 colours of the PC's text modes; colour 6 is brown rather than dark yellow.
  static constexpr std::array<uint32_t, 16> kColours = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return kColours[colour & 15u];
}

void TextScreen::clear() {
  // Blank cells take the current colour, which clearing leaves as it was.
  cells_.fill(Cell{' ', colour_});
  column_ = 0;
  row_ = 0;
}

void TextScreen::write(std::string_view text) {
  for (char c : text) {
    switch (static_cast<uint8_t>(c)) {
      case 7:
        break;
      case 8:
        // Moves without erasing, and stops at the first column rather than going up a row.
        if (column_ > 0) --column_;
        break;
      case 10:
        if (++row_ == kTextRows) scroll();
        break;
      case 13:
        column_ = 0;
        break;
      default:
        put(static_cast<uint8_t>(c));
        break;
    }
  }
}

void TextScreen::newLine() {
  write("\r\n");
}

void TextScreen::put(uint8_t ch) {
  cells_[static_cast<size_t>(row_ * kTextColumns + column_)] = Cell{ch, colour_};
  // Wraps as soon as column 79 is filled, so 80 characters followed by newLine() leave an empty
  // row between, and filling the bottom right cell scrolls at once.
  if (++column_ < kTextColumns) return;
  column_ = 0;
  if (++row_ == kTextRows) scroll();
}

void TextScreen::scroll() {
  // The ranges overlap, but copying forwards to a lower position is sound: each cell is read
  // before it is overwritten.
  std::copy(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kTextColumns, cells_.end(), Cell{' ', colour_});
  row_ = kTextRows - 1;
}

}  // namespace zx::platform
