/*
 * Drives a text screen through writes, colour changes and clears, then reads back its cells and
 * cursor, and in the last test the pixels drawn from it. Each screen test builds its own screen,
 * so no state passes between them. Text is compared a row at a time with trailing blanks removed,
 * so scrolling shows up as text found higher than where it was written.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/screen_render.h"

namespace {

using namespace zx::platform;

// A blank row gives an empty string, and spaces written at the end of a row cannot be told from
// blank cells.
std::string rowText(const TextScreen& screen, int row) {
  std::string s;
  for (int c = 0; c < kTextColumns; ++c) s.push_back(static_cast<char>(screen.cell(c, row).ch));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The last case goes past 15: 17 is 16 + 1, and it gives the blue of colour 1.
TEST(TextColours, ThePcTextPalette) {
  struct Case {
    uint8_t colour;
    uint32_t rgb;
  };
  // The read-me's three colours, brown (not dark yellow), and the bright end.
  for (const Case& c : {Case{0, 0x000000}, Case{4, 0xAA0000}, Case{6, 0xAA5500}, Case{7, 0xAAAAAA},
                        Case{8, 0x555555}, Case{9, 0x5555FF}, Case{10, 0x55FF55},
                        Case{14, 0xFFFF55}, Case{15, 0xFFFFFF}, Case{17, 0x0000AA}}) {
    EXPECT_EQ(textColourRgb(c.colour), c.rgb) << int{c.colour};
  }
}

TEST(TextScreen, WritesInTheCurrentColourAndAdvances) {
  TextScreen screen;
  screen.clear();
  screen.setColour(9);
  screen.write("Hi");
  screen.setColour(20);  // only the low four bits count
  screen.write("!");
  EXPECT_EQ(rowText(screen, 0), "Hi!");
  EXPECT_EQ(screen.cell(0, 0).colour, 9);
  EXPECT_EQ(screen.cell(2, 0).colour, 4);
  EXPECT_EQ(screen.cursorColumn(), 3);
  EXPECT_EQ(screen.cursorRow(), 0);
}

TEST(TextScreen, ControlCharacters) {
  TextScreen screen;
  screen.clear();
  screen.write("abc\bX");  // back one column, then overwrite
  EXPECT_EQ(rowText(screen, 0), "abX");
  screen.write("\r\b\b");  // back to the first column; backspace stops there
  EXPECT_EQ(screen.cursorColumn(), 0);
  screen.write("\x07");  // the bell is not shown and does not move the cursor
  EXPECT_EQ(screen.cursorColumn(), 0);
  EXPECT_EQ(rowText(screen, 0), "abX");
  // The cursor is at column 0, so Q replaces the a and leaves it at column 1, the column the line
  // feed keeps.
  screen.write("Q\n");  // line feed keeps the column
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.newLine();
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 0);
  screen.write("\x01\x1A");  // other control codes show as their symbols
  EXPECT_EQ(screen.cell(0, 2).ch, 1);
  EXPECT_EQ(screen.cell(1, 2).ch, 26);
}

TEST(TextScreen, WrapsAtTheLastColumn) {
  TextScreen screen;
  screen.clear();
  screen.write(std::string(kTextColumns, 'x') + "y");
  EXPECT_EQ(rowText(screen, 0), std::string(kTextColumns, 'x'));
  EXPECT_EQ(rowText(screen, 1), "y");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, ScrollsPastTheLastRow) {
  TextScreen screen;
  screen.clear();
  for (int n = 0; n < kTextRows + 2; ++n) {
    screen.write("line " + std::to_string(n));
    screen.newLine();
  }
  // 27 lines and a line end: lines 0 to 2 have scrolled off, the bottom row is empty.
  EXPECT_EQ(rowText(screen, 0), "line 3");
  EXPECT_EQ(rowText(screen, kTextRows - 2), "line 26");
  EXPECT_EQ(rowText(screen, kTextRows - 1), "");
  EXPECT_EQ(screen.cursorRow(), kTextRows - 1);
}

TEST(TextScreen, WritingTheLastCellScrolls) {
  TextScreen screen;
  screen.clear();
  for (int n = 0; n < kTextRows - 1; ++n) screen.write("\n");
  screen.write("top?");
  // The row fills from column 0 over the old text. Its last cell wraps and scrolls at once,
  // without waiting for another character, so the z row moves up one.
  screen.write("\r" + std::string(kTextColumns, 'z'));
  EXPECT_EQ(rowText(screen, kTextRows - 2), std::string(kTextColumns, 'z'));
  EXPECT_EQ(rowText(screen, kTextRows - 1), "");
  EXPECT_EQ(screen.cursorColumn(), 0);
  EXPECT_EQ(screen.cursorRow(), kTextRows - 1);
}

TEST(TextScreen, ClearBlanksAndHomes) {
  TextScreen screen;
  screen.write("something\nmore");
  screen.clear();
  for (int r = 0; r < kTextRows; ++r) EXPECT_EQ(rowText(screen, r), "");
  EXPECT_EQ(screen.cursorColumn(), 0);
  EXPECT_EQ(screen.cursorRow(), 0);
}

TEST(TextScreen, RendersCellsInTheConsoleFont) {
  TextScreen screen;
  screen.clear();
  screen.setColour(14);
  screen.write("A");
  for (int n = 0; n < kTextRows - 2; ++n) screen.write("\n");
  screen.setColour(12);
  // Row 23 is used because filling the last cell of row 24 would scroll and move the A off row 0.
  // Here the wrap only takes the cursor to row 24.
  screen.write("\r" + std::string(kTextColumns - 1, ' ') + "\xDB");  // a full block at (79, 23)

  // The fill is none of the expected colours, so a checked pixel that was not drawn fails.
  std::vector<uint32_t> out(kTextPixelWidth * kTextPixelHeight, 0x123456);
  renderText(screen,
             std::span<uint32_t, kTextPixelWidth * kTextPixelHeight>(out.data(), out.size()));
  auto pixel = [&](int x, int y) { return out[static_cast<size_t>(y * kTextPixelWidth + x)]; };
  const auto glyph = zx::fonts::consoleGlyph('A');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      const bool set = glyph[static_cast<size_t>(y)] & (0x80u >> x);
      EXPECT_EQ(pixel(x, y), set ? 0xFFFF55u : 0u) << x << "," << y;
    }
  }
  // Row 23 starts at pixel row 23 x 16 = 368, and column 79 spans pixels 79 x 8 = 632 to 639.
  const int blockTop = (kTextRows - 2) * 16;
  for (int y = blockTop; y < blockTop + 16; ++y) {
    EXPECT_EQ(pixel(632, y), 0xFF5555u);
    EXPECT_EQ(pixel(639, y), 0xFF5555u);
    EXPECT_EQ(pixel(631, y), 0u);
  }
  EXPECT_EQ(pixel(639, blockTop + 16), 0u);
}

}  // namespace
