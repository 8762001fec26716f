#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using zx::fonts::bitmapGlyph;
using zx::fonts::consoleGlyph;
using zx::fonts::strokeGlyph;

template <size_t N>
bool blank(std::span<const uint8_t, N> rows) {
  return std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; });
}

TEST(ConsoleFont, BlankAndFullCells) {
  for (int code : {0, 32, 255}) EXPECT_TRUE(blank(consoleGlyph(code))) << code;
  const auto full = consoleGlyph(219);  // the full block
  EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](uint8_t r) { return r == 0xFF; }));
  const auto lower = consoleGlyph(220);  // the lower half block
  for (int row = 0; row < 16; ++row) EXPECT_EQ(lower[row], row < 8 ? 0x00 : 0xFF) << row;
}

TEST(ConsoleFont, BoxDrawingReachesTheCellEdges) {
  // Lines of neighbouring box-drawing cells must join: the cross touches all four edges, the
  // vertical line runs through every row in one column.
  const auto cross = consoleGlyph(197);
  EXPECT_NE(cross[0], 0);
  EXPECT_NE(cross[15], 0);
  EXPECT_TRUE(std::any_of(cross.begin(), cross.end(), [](uint8_t r) { return r == 0xFF; }));
  const auto vertical = consoleGlyph(179);
  for (int row = 0; row < 16; ++row) EXPECT_EQ(vertical[row], vertical[0]) << row;
  EXPECT_NE(vertical[0], 0);
}

TEST(ConsoleFont, CodePageSymbolsAreDistinctGlyphs) {
  // The display symbols of codes 1 to 31 and 127 and the upper half are real glyphs, no two
  // alike (apart from the blank at 255).
  std::set<std::string> seen;
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    const auto g = consoleGlyph(static_cast<uint8_t>(code));
    EXPECT_FALSE(blank(g)) << code;
    EXPECT_TRUE(seen.insert(std::string(g.begin(), g.end())).second) << "duplicate " << code;
  }
}

TEST(BitmapFont, PrintableAsciiStaysDistinct) {
  // Shrinking 16 rows to 8 must not make two characters look the same.
  std::set<std::string> seen;
  for (int code = 33; code < 127; ++code) {
    const auto g = bitmapGlyph(static_cast<uint8_t>(code));
    EXPECT_FALSE(blank(g)) << static_cast<char>(code);
    EXPECT_TRUE(seen.insert(std::string(g.begin(), g.end())).second)
        << "duplicate " << static_cast<char>(code);
  }
  EXPECT_TRUE(blank(bitmapGlyph(' ')));
}

TEST(BitmapFont, LettersShareCapLineAndBaseLine) {
  // Capitals fill rows 1 to 6; row 0 is for accents and row 7 for descenders.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const auto g = bitmapGlyph(static_cast<uint8_t>(c));
    EXPECT_EQ(g[0], 0) << c;
    EXPECT_NE(g[1], 0) << c;
    EXPECT_NE(g[6], 0) << c;
    if (c != 'Q') {
      EXPECT_EQ(g[7], 0) << c;
    }
  }
  for (char c : std::string("acemnorsuvwxz")) {
    const auto g = bitmapGlyph(static_cast<uint8_t>(c));
    EXPECT_EQ(g[1], 0) << c;
    EXPECT_NE(g[6], 0) << c;
    EXPECT_EQ(g[7], 0) << c;
  }
  for (char c : std::string("gjpqy")) EXPECT_NE(bitmapGlyph(static_cast<uint8_t>(c))[7], 0) << c;
}

TEST(BitmapFont, CellGlyphsKeepTheirShape) {
  const auto full = bitmapGlyph(219);
  EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](uint8_t r) { return r == 0xFF; }));
  const auto lower = bitmapGlyph(220);
  const auto upper = bitmapGlyph(223);
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(lower[row], row < 4 ? 0x00 : 0xFF) << row;
    EXPECT_EQ(upper[row], row < 4 ? 0xFF : 0x00) << row;
  }
  const auto vertical = bitmapGlyph(179);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(vertical[row], consoleGlyph(179)[0]) << row;
  // The shading patterns alternate from row to row, as in the console font.
  const auto shade = bitmapGlyph(176);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(shade[row], consoleGlyph(176)[row % 2]) << row;
}

struct Extent {
  int top = 1000, bottom = -1000;
};

Extent extentOf(const zx::fonts::StrokeGlyph& g) {
  Extent e;
  for (const auto& p : g.points) {
    e.top = std::min<int>(e.top, p.y);
    e.bottom = std::max<int>(e.bottom, p.y);
  }
  return e;
}

TEST(StrokeFont, CapitalsSpanCapLineToBaseLine) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    const Extent e = extentOf(strokeGlyph(static_cast<uint8_t>(c)));
    EXPECT_EQ(e.top, zx::fonts::kStrokeCapTop) << c;
    if (c != 'Q') {
      EXPECT_EQ(e.bottom, zx::fonts::kStrokeBaseline) << c;
    }
  }
  for (char c : std::string("0123456789")) {
    const Extent e = extentOf(strokeGlyph(static_cast<uint8_t>(c)));
    EXPECT_EQ(e.top, zx::fonts::kStrokeCapTop) << c;
    EXPECT_EQ(e.bottom, zx::fonts::kStrokeBaseline) << c;
  }
  // Descenders go below the base line.
  EXPECT_GT(extentOf(strokeGlyph('g')).bottom, zx::fonts::kStrokeBaseline);
}

TEST(StrokeFont, GlyphsStartWithThePenUpAndAdvance) {
  EXPECT_TRUE(strokeGlyph(' ').points.empty());
  EXPECT_GT(strokeGlyph(' ').right - strokeGlyph(' ').left, 0);
  for (int code = 33; code < 127; ++code) {
    const auto& g = strokeGlyph(static_cast<uint8_t>(code));
    ASSERT_FALSE(g.points.empty()) << static_cast<char>(code);
    EXPECT_TRUE(g.points.front().penUp) << static_cast<char>(code);
    EXPECT_LT(g.left, g.right) << static_cast<char>(code);
  }
  // 'H': two uprights and a bar, three strokes.
  const auto& h = strokeGlyph('H');
  EXPECT_EQ(std::count_if(h.points.begin(), h.points.end(), [](const auto& p) { return p.penUp; }),
            3);
}

TEST(StrokeFont, CodesOutsideAsciiGiveTheQuestionMark) {
  for (int code : {0, 31, 127, 200, 255}) {
    EXPECT_EQ(&strokeGlyph(static_cast<uint8_t>(code)), &strokeGlyph('?')) << code;
  }
}

}  // namespace
