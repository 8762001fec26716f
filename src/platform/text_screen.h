// The 80 x 25 colour text screen of the console.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zx::platform {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// The 16 colours of the PC text modes, as 8-bit RGB.
uint32_t textColourRgb(uint8_t colour);

// A character cell screen with a cursor. Writing past the last column wraps to the next line;
// writing past the last row scrolls the screen up by one line.
class TextScreen {
 public:
  struct Cell {
    uint8_t ch = ' ';
    uint8_t colour = 7;  // foreground 0 to 15 on black
  };

  void clear();
  void setColour(uint8_t colour) { colour_ = static_cast<uint8_t>(colour & 15u); }
  uint8_t colour() const { return colour_; }
  // Writes the characters at the cursor; 13 returns to the first column, 10 moves down a line,
  // 8 moves back one column, 7 is not shown (the bell is sounded by the console).
  void write(std::string_view text);
  void newLine();

  const Cell& cell(int column, int row) const { return cells_[row * kTextColumns + column]; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }

 private:
  void put(uint8_t ch);
  void scroll();
  std::array<Cell, kTextColumns * kTextRows> cells_{};
  int column_ = 0;
  int row_ = 0;
  uint8_t colour_ = 7;
};

}  // namespace zx::platform
