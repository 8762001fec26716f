/*
 * Checks a mode-setting and drawing library that paints into a byte array standing for a 320 by
 * 200 screen, one byte a pixel, and the code that turns those bytes into RGB pixels. The fixture
 * pairs a video memory with a graph drawing into it, so a test draws through the graph and reads
 * the bytes back, singly or as the bounding box of the ink. GoogleTest builds a new pair for every
 * test and every parameter case, so no style, driver or error carries over. Errors are held in the
 * graph until graphResult reads and clears them, so the reading order matters. The rendering tests
 * at the end need no graph.
 */
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/screen_render.h"

namespace {

using namespace zx::platform;

class GraphTest : public ::testing::Test {
 protected:
  // No bounds check: x = 320 would read the first pixel of the next row, so callers keep to 0 to
  // 319 and 0 to 199.
  uint8_t at(int x, int y) const { return video.bytes[static_cast<size_t>(y * kScreenWidth + x)]; }
  void fillScreen(uint8_t v) { video.bytes.fill(v); }

  // Bounding box of the pixels that differ from `background` on the visible screen.
  struct Box {
    // The start values lie beyond the opposite edges, so the first inked pixel replaces all four.
    // With no ink, right stays -1, which is what empty() tests.
    int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
  };
  // Scans the whole visible screen and widens the box by every pixel that is not background. Ink
  // drawn in the background colour goes unseen, so tests draw in another value.
  Box inkBox(uint8_t background) const {
    Box b;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (at(x, y) == background) continue;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
    }
    return b;
  }

  // Must be declared before graph: members are built in declaration order, and graph is
  // constructed from video.
  VideoMemory video;
  Graph graph{video};
};

// --- mode control ---

int16_t detectVga() {
  return 0;
}
// A negative answer means no adapter; for a driver name that is accepted, the start must then
// report grNotDetected.
int16_t detectNothing() {
  return -11;
}

struct StartCase {
  const char* name;
  int16_t (*detect)();
  int16_t mode;
  int16_t expected;
};

class GraphStartTest : public GraphTest, public ::testing::WithParamInterface<StartCase> {};

// Registers a driver, starts it and checks the outcome. The screen is first filled with 0x55, so a
// start that clears it can be told from one that leaves it alone.
TEST_P(GraphStartTest, UserDriverResult) {
  const StartCase& c = GetParam();
  fillScreen(0x55);
  int16_t driver = graph.installUserDriver(c.name, c.detect);
  int16_t mode = c.mode;
  // Kept because initGraph writes the error code into driver when it fails.
  const int16_t installed = driver;
  graph.initGraph(driver, mode, "");
  EXPECT_EQ(graph.graphResult(), c.expected);
  EXPECT_EQ(graph.graphResult(), grOk) << "reading the result clears it";
  // Failed starts count too: the expected number is 1 in every case.
  EXPECT_EQ(graph.initGraphCalls(), 1);
  if (c.expected == grOk) {
    EXPECT_TRUE(graph.inGraphicsMode());
    EXPECT_EQ(driver, installed);
    // This runs over all of video memory, so the bytes behind the visible screen must be cleared
    // as well.
    EXPECT_TRUE(
        std::all_of(video.bytes.begin(), video.bytes.end(), [](uint8_t b) { return b == 0; }));
  } else {
    EXPECT_FALSE(graph.inGraphicsMode());
    EXPECT_EQ(driver, c.expected) << "a failed start reports in the driver variable too";
    EXPECT_EQ(video.bytes[0], 0x55) << "a failed start leaves the screen alone";
  }
}

// Names match without regard to case but as a whole: SVGA256 is refused although it ends in
// VGA256. Modes 0 and 2 are accepted, 3 and -1 are not. The last case shows that an unknown name
// is reported ahead of a failed detection.
INSTANTIATE_TEST_SUITE_P(Drivers, GraphStartTest,
                         ::testing::Values(StartCase{"VGA256", detectVga, 2, grOk},
                                           StartCase{"vga256", detectVga, 0, grOk},
                                           StartCase{"VGA256", detectNothing, 2, grNotDetected},
                                           StartCase{"VGA256", detectVga, 3, grInvalidMode},
                                           StartCase{"VGA256", detectVga, -1, grInvalidMode},
                                           StartCase{"SVGA256", detectVga, 2, grFileNotFound},
                                           StartCase{"VESA16", detectVga, 2, grFileNotFound},
                                           StartCase{"SvgaS3", detectNothing, 2, grFileNotFound}));

TEST_F(GraphTest, AutodetectPicksTheVgaInItsHighMode) {
  int16_t driver = 0, mode = 0;
  graph.detectGraph(driver, mode);
  EXPECT_EQ(driver, kDetectVga);
  EXPECT_EQ(mode, kVgaHi);

  driver = 0;
  // With driver 0 the mode passed in is ignored and overwritten, so even an out-of-range 5 must
  // end as kVgaHi.
  mode = 5;
  graph.initGraph(driver, mode, "");
  EXPECT_EQ(graph.graphResult(), grOk);
  EXPECT_EQ(driver, kDetectVga);
  EXPECT_EQ(mode, kVgaHi);
  EXPECT_TRUE(graph.inGraphicsMode());
}

TEST_F(GraphTest, BuiltInDrivers) {
  struct Case {
    int16_t driver, mode, expected;
  };
  // All cases run on one graph, so a start that fails after earlier successes must still report
  // its own error. Known adapters that are not present give grNotDetected, while numbers that name
  // no driver give grInvalidDriver.
  for (const Case& c :
       {Case{kDetectVga, 2, grOk}, Case{kDetectVga, 0, grOk}, Case{kDetectVga, 3, grInvalidMode},
        Case{3, 1, grNotDetected}, Case{kDetectMcga, 2, grNotDetected},
        Case{10, 2, grInvalidDriver}, Case{-7, 2, grInvalidDriver}}) {
    int16_t driver = c.driver, mode = c.mode;
    graph.initGraph(driver, mode, "");
    EXPECT_EQ(graph.graphResult(), c.expected) << c.driver << "/" << c.mode;
  }
}

TEST_F(GraphTest, UserDriverNumbers) {
  EXPECT_EQ(graph.installUserDriver("SVGA256", detectVga), kFirstUserDriver);
  EXPECT_EQ(graph.installUserDriver("VGA256", detectNothing), kFirstUserDriver + 1);
  // The same name again keeps its number and takes the new detect function.
  EXPECT_EQ(graph.installUserDriver("vga256", detectVga), kFirstUserDriver + 1);
  // This start proves the detect function was replaced: the slot was first registered with
  // detectNothing, which would have given grNotDetected.
  int16_t driver = kFirstUserDriver + 1, mode = 2;
  graph.initGraph(driver, mode, "");
  EXPECT_EQ(graph.graphResult(), grOk);

  // Slots 0 and 1 are taken, so this fills the rest of the table and the next new name has no
  // room.
  for (int n = 2; n < static_cast<int>(kMaxUserDrivers); ++n) {
    EXPECT_EQ(graph.installUserDriver("D" + std::to_string(n), detectVga), kFirstUserDriver + n);
  }
  EXPECT_EQ(graph.installUserDriver("ONEMORE", detectVga), grError);
  EXPECT_EQ(graph.graphResult(), grError);
}

// The single check of graphResult at the end covers all the calls, since an error from any of them
// would still be pending.
TEST_F(GraphTest, CloseGraphLeavesGraphicsModeAndIsHarmlessOutsideIt) {
  graph.closeGraph();
  EXPECT_FALSE(graph.inGraphicsMode());
  int16_t driver = 0, mode = 0;
  graph.initGraph(driver, mode, "");
  ASSERT_TRUE(graph.inGraphicsMode());
  graph.closeGraph();
  EXPECT_FALSE(graph.inGraphicsMode());
  graph.closeGraph();
  EXPECT_EQ(graph.graphResult(), grOk);
}

TEST_F(GraphTest, StartingResetsTheDrawingStyle) {
  graph.setTextStyle(2, 0, 4);
  graph.setFillStyle(1, 100);
  int16_t driver = 0, mode = 0;
  graph.initGraph(driver, mode, "");
  EXPECT_EQ(graph.textFont(), 0);
  EXPECT_EQ(graph.textSize(), 1);
  EXPECT_EQ(graph.fillColour(), 0);
}

// --- bars and outlines ---

TEST_F(GraphTest, BarIsInclusiveAndClipped) {
  graph.setFillStyle(1, 7);
  // Clipping leaves columns 0 to 2 and rows 0 to 3, both ends included.
  graph.bar(-5, -5, 2, 3);
  EXPECT_EQ(at(0, 0), 7);
  EXPECT_EQ(at(2, 3), 7);
  EXPECT_EQ(at(3, 0), 0);
  EXPECT_EQ(at(0, 4), 0);
  graph.bar(319, 199, 310, 190);  // corners in either order
  EXPECT_EQ(at(310, 190), 7);
  EXPECT_EQ(at(319, 199), 7);
  EXPECT_EQ(at(309, 199), 0);
}

TEST_F(GraphTest, WholeScreenBarLeavesTheHiddenBytesAlone) {
  // The marker value shows whether a full-screen fill runs on past the last visible pixel.
  std::fill(video.bytes.begin() + kVisibleBytes, video.bytes.end(), uint8_t{0xAB});
  graph.setFillStyle(1, 100);
  graph.bar(0, 0, graph.getMaxX(), graph.getMaxY());
  EXPECT_TRUE(std::all_of(video.bytes.begin(), video.bytes.begin() + kVisibleBytes,
                          [](uint8_t b) { return b == 100; }));
  EXPECT_TRUE(std::all_of(video.bytes.begin() + kVisibleBytes, video.bytes.end(),
                          [](uint8_t b) { return b == 0xAB; }));
}

TEST_F(GraphTest, FillPatterns) {
  // A non-zero start value shows that the empty pattern really writes 0 instead of skipping the
  // pixels.
  fillScreen(9);
  graph.setFillStyle(0, 5);  // the empty pattern fills with the background
  graph.bar(0, 0, 3, 3);
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(3, 3), 0);
  graph.setFillStyle(2, 5);  // horizontal lines: two rows on, two off
  graph.bar(0, 0, 7, 7);
  EXPECT_EQ(at(4, 0), 5);
  EXPECT_EQ(at(4, 1), 5);
  EXPECT_EQ(at(4, 2), 0);
  graph.setFillStyle(12, 6);  // no such pattern: an error, the style stays
  EXPECT_EQ(graph.graphResult(), grError);
  EXPECT_EQ(graph.fillPattern(), 2);
  EXPECT_EQ(graph.fillColour(), 5);
}

TEST_F(GraphTest, RectangleIsAnOutlineWithInclusiveCorners) {
  graph.setColor(3);
  graph.rectangle(10, 20, 14, 23);
  for (int x = 10; x <= 14; ++x) {
    EXPECT_EQ(at(x, 20), 3);
    EXPECT_EQ(at(x, 23), 3);
  }
  for (int y = 20; y <= 23; ++y) {
    EXPECT_EQ(at(10, y), 3);
    EXPECT_EQ(at(14, y), 3);
  }
  EXPECT_EQ(at(12, 21), 0);
  EXPECT_EQ(at(15, 20), 0);
  EXPECT_EQ(at(10, 24), 0);

  // Reversed corners and a single point, as the enemy craft's centre mark draws them.
  graph.setColor(4);
  // The corners are one pixel apart, so the outline is a solid 2 by 2 block from (39, 39) to (40,
  // 40).
  graph.rectangle(40, 40, 39, 39);
  // The leftmost ink is still the first rectangle's, so reversed corners drew no stray line
  // towards the left edge.
  EXPECT_EQ(inkBox(0).left, 10);
  EXPECT_EQ(at(39, 39), 4);
  EXPECT_EQ(at(40, 40), 4);
  graph.rectangle(60, 60, 60, 60);
  EXPECT_EQ(at(60, 60), 4);
  EXPECT_EQ(at(61, 60), 0);
}

TEST_F(GraphTest, RectangleIsClippedAndColoursWrapToAByte) {
  // Only the low byte reaches the screen: 257 draws as 1.
  graph.setColor(257);
  graph.rectangle(-1, -1, kScreenWidth, kScreenHeight);  // every edge off the screen
  // Edges off the screen are dropped, not moved onto the border. This has to be checked before the
  // next rectangle leaves ink.
  EXPECT_TRUE(inkBox(0).empty());
  // Only the top edge, from x 0 to 5, and the right edge, from y 5 to 199, are visible.
  graph.rectangle(-5, 5, 5, 500);
  EXPECT_EQ(at(5, 5), 1);
  EXPECT_EQ(at(5, 199), 1);
  EXPECT_EQ(at(0, 5), 1);
  EXPECT_EQ(Graph::pixelFor(256), 0);
  EXPECT_EQ(Graph::pixelFor(258), 2);
}

TEST_F(GraphTest, MenuFrameBandIsTwentyPixelsWide) {
  graph.setFillStyle(1, 100);
  graph.bar(0, 0, graph.getMaxX(), graph.getMaxY());
  // Draws rings 11 to 20 pixels in from the edge, in colours 232 to 241.
  for (int i = 1; i <= 10; ++i) {
    graph.setColor(static_cast<uint16_t>(i + 231));
    graph.rectangle(static_cast<int16_t>(i + 10), static_cast<int16_t>(i + 10),
                    static_cast<int16_t>(graph.getMaxX() - 10 - i),
                    static_cast<int16_t>(graph.getMaxY() - 10 - i));
  }
  // Continues outwards from 10 pixels in to 1, in colours 231 to 240. Together the loops make 20
  // touching rings, leaving the outermost pixel and everything from 21 inwards at 100.
  for (int i = 0; i <= 9; ++i) {
    graph.setColor(static_cast<uint16_t>(i + 231));
    graph.rectangle(static_cast<int16_t>(10 - i), static_cast<int16_t>(10 - i),
                    static_cast<int16_t>(graph.getMaxX() - 10 + i),
                    static_cast<int16_t>(graph.getMaxY() - 10 + i));
  }
  EXPECT_EQ(at(0, 100), 100);
  EXPECT_EQ(at(100, 0), 100);
  for (int d = 1; d <= 20; ++d) {
    EXPECT_GE(at(d, 100), 231) << d;
    EXPECT_LE(at(d, 100), 241) << d;
    EXPECT_GE(at(319 - d, 100), 231) << d;
    EXPECT_GE(at(100, d), 231) << d;
    EXPECT_GE(at(100, 199 - d), 231) << d;
  }
  EXPECT_EQ(at(21, 100), 100);
  EXPECT_EQ(at(298, 100), 100);
  EXPECT_EQ(at(100, 21), 100);
  EXPECT_EQ(at(100, 178), 100);
}

// --- text ---

TEST_F(GraphTest, BitmapTextDrawsTheGlyphsAtTheTopLeftCorner) {
  // Size 0 draws at the plain 8 by 8 size, as the width of 16 for two letters confirms.
  graph.setTextStyle(0, 0, 0);
  graph.setColor(15);
  graph.outTextXY(10, 20, "AB");
  for (int k = 0; k < 2; ++k) {
    const auto glyph = zx::fonts::bitmapGlyph(static_cast<uint8_t>('A' + k));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // The top bit of a row byte is its leftmost pixel.
        const bool set = glyph[static_cast<size_t>(row)] & (0x80u >> col);
        EXPECT_EQ(at(10 + 8 * k + col, 20 + row), set ? 15 : 0) << k << " " << row << " " << col;
      }
    }
  }
  EXPECT_EQ(graph.textWidth("AB"), 16);
  EXPECT_EQ(graph.textHeight(), 8);
}

TEST_F(GraphTest, BitmapTextScalesBySize) {
  graph.setTextStyle(0, 0, 3);
  graph.setColor(2);
  graph.outTextXY(0, 0, "H");
  const auto glyph = zx::fonts::bitmapGlyph('H');
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      // Each glyph bit becomes a 3 by 3 block: pixel (7, 4) comes from row 1, column 2.
      const bool set = glyph[static_cast<size_t>(y / 3)] & (0x80u >> (x / 3));
      EXPECT_EQ(at(x, y), set ? 2 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(graph.textWidth("HH"), 48);
}

TEST_F(GraphTest, TextIsClippedWithoutWrapping) {
  graph.setTextStyle(0, 0, 1);
  graph.setColor(9);
  // Past the right edge nothing comes back on the left of the next row.
  graph.outTextXY(316, 100, "WW");
  Box b = inkBox(0);
  // The text spans x 316 to 331. Wrapped pixels would land at x 0 to 11 and pull the left side of
  // the box to 0.
  EXPECT_GE(b.left, 316);
  EXPECT_LE(b.bottom, 107);
  // Past the bottom nothing lands in the hidden bytes behind the screen.
  video.bytes.fill(0);
  graph.outTextXY(100, 196, "WW");
  b = inkBox(0);
  EXPECT_GE(b.top, 196);
  EXPECT_TRUE(std::all_of(video.bytes.begin() + kVisibleBytes, video.bytes.end(),
                          [](uint8_t v) { return v == 0; }));
  // Above and left of the screen the visible part of the text still shows.
  video.bytes.fill(0);
  graph.outTextXY(-4, -4, "WW");
  b = inkBox(0);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  // The 16 by 8 text starts at -4, so its last column is 11 and its last row 3.
  EXPECT_LE(b.right, 11);
  EXPECT_LE(b.bottom, 3);
}

TEST_F(GraphTest, VerticalTextIsHorizontalTextTurnedAQuarterLeft) {
  graph.setTextStyle(0, 0, 1);
  graph.setColor(1);
  graph.outTextXY(0, 0, "Ab");
  // A copy is needed because the same video memory is cleared and reused for the turned text.
  const std::vector<uint8_t> flat(video.bytes.begin(), video.bytes.end());
  video.bytes.fill(0);
  graph.setTextStyle(0, 1, 1);
  graph.outTextXY(50, 20, "Ab");
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 16; ++dx) {
      // The given point is the top left of the turned 8 by 16 box, and the text reads upwards: the
      // flat pixel (0, 0) lands at (50, 35), and (15, 0) at (50, 20).
      EXPECT_EQ(at(50 + dy, 20 + 15 - dx), flat[static_cast<size_t>(dy * kScreenWidth + dx)]);
    }
  }
}

TEST_F(GraphTest, UnknownFontIsAnErrorAndKeepsTheStyle) {
  graph.setTextStyle(2, 0, 4);
  graph.setTextStyle(1, 0, 4);
  EXPECT_EQ(graph.graphResult(), grFontNotFound);
  EXPECT_EQ(graph.textFont(), 2);
}

TEST_F(GraphTest, StrokedTextTopAndCapitalHeight) {
  graph.setTextStyle(2, 0, 4);
  graph.setColor(5);
  graph.outTextXY(30, 40, "EH");
  const Box box = inkBox(0);
  EXPECT_EQ(box.top, 40);
  EXPECT_GE(box.left, 30);
  EXPECT_LE(box.left, 32);
  const int capitals = box.bottom - box.top + 1;
  EXPECT_GE(capitals, 7);
  EXPECT_LE(capitals, 9);
  // For this font the reported height is that of the capitals as drawn.
  EXPECT_EQ(graph.textHeight(), capitals);
  EXPECT_LE(box.right, 30 + graph.textWidth("EH"));
}

TEST_F(GraphTest, StrokedTextScalesWithSize) {
  graph.setTextStyle(2, 0, 4);
  const int normal = graph.textWidth("Keyboard Controls");
  graph.setTextStyle(2, 0, 0);
  EXPECT_EQ(graph.textWidth("Keyboard Controls"), normal) << "size 0 is the normal size";
  graph.setTextStyle(2, 0, 8);
  // Size 8 is twice size 4; one pixel is allowed for rounding.
  EXPECT_NEAR(graph.textWidth("Keyboard Controls"), 2 * normal, 1);
  EXPECT_EQ(graph.textWidth(""), 0);
}

// The menu's lines with their positions for the first of the three shadow passes; each pass
// draws one pixel further right and down.
struct MenuLine {
  // Not owned: the loss lines pass c_str() pointers into kLossLines, whose strings must not change
  // while a MenuLine is in use.
  const char* text;
  int16_t x, y;
};
constexpr MenuLine kTitle{"Zephraxon", 81, 41};
const std::vector<MenuLine> kChoices = {{"S    Turn Sound Off", 41, 81},
                                        {"P    Play Again", 41, 96},
                                        {"H    Keyboard Controls", 41, 111},
                                        {"Q    Quit ", 41, 126}};
const std::vector<std::string> kLossLines = {
    "Toasted by a ground to air missle", "Creamed by anti-aircraft fire",
    "Demolished in a mid air collision", "Taken out by artillery fire"};

class MenuTextTest : public GraphTest {
 protected:
  // Box of a line drawn in all three passes on an empty screen.
  Box drawn(const MenuLine& line) {
    // Cleared for every line, so the box measures this line alone.
    video.bytes.fill(0);
    graph.setTextStyle(2, 0, 4);
    for (int i = 0; i < 3; ++i) {
      // The passes use 140, 144 and 148, none of them the background 0, so the shadow counts as
      // ink in the box.
      graph.setColor(static_cast<uint16_t>(140 + 4 * i));
      graph.outTextXY(static_cast<int16_t>(line.x + i), static_cast<int16_t>(line.y + i),
                      line.text);
    }
    return inkBox(0);
  }
  static bool insideFrame(const Box& b) {
    // The limits are the area the menu frame leaves free: 21 to 298 across and 21 to 178 down.
    return b.left >= 21 && b.right < 299 && b.top >= 21 && b.bottom < 179;
  }
};

TEST_F(MenuTextTest, EveryLineFitsInsideTheFrame) {
  std::vector<MenuLine> lines = kChoices;
  lines.push_back(kTitle);
  lines.push_back({"S    Turn Sound On", 41, 81});
  for (const std::string& loss : kLossLines) lines.push_back({loss.c_str(), 21, 146});
  for (const MenuLine& line : lines) {
    const Box b = drawn(line);
    // An empty box would pass insideFrame, as its right and bottom are -1 and its left and top are
    // 320 and 200, so a line that drew nothing has to be caught here.
    ASSERT_FALSE(b.empty()) << line.text;
    EXPECT_TRUE(insideFrame(b)) << line.text << ": " << b.left << "," << b.top << " to " << b.right
                                << "," << b.bottom;
  }
}

TEST_F(MenuTextTest, LinesDoNotOverlap) {
  // Each line, shadow included, ends above the next one's first pass; the loss line comes
  // below the last choice and the title above the first.
  std::vector<MenuLine> lines = {kTitle};
  lines.insert(lines.end(), kChoices.begin(), kChoices.end());
  for (const std::string& loss : kLossLines) {
    // Every loss line shares one position, so each gets its own copy of the list and is compared
    // only with the last choice above it.
    std::vector<MenuLine> all = lines;
    all.push_back({loss.c_str(), 21, 146});
    for (size_t n = 0; n + 1 < all.size(); ++n) {
      const Box upper = drawn(all[n]);
      const Box lower = drawn(all[n + 1]);
      EXPECT_LT(upper.bottom, lower.top) << all[n].text << " / " << all[n + 1].text;
    }
  }
}

TEST_F(MenuTextTest, TextReachesTheWidthItReports) {
  graph.setTextStyle(2, 0, 4);
  for (const std::string& loss : kLossLines) {
    video.bytes.fill(0);
    graph.setColor(1);
    graph.outTextXY(21, 146, loss);
    const Box b = inkBox(0);
    EXPECT_LE(b.right, 21 + graph.textWidth(loss)) << loss;
    // The last stroke may stop up to 4 pixels short of the reported width, but a width much larger
    // than the ink fails.
    EXPECT_GE(b.right, 21 + graph.textWidth(loss) - 4) << loss;
  }
}

// --- presenting the screen ---

TEST(ScreenRender, GraphicsGoThroughTheDac) {
  VideoMemory video;
  Dac dac;
  dac.writeIndex(5);
  // Three writes after the index set red, green and blue, each from 0 to 63.
  for (uint8_t v : {63, 32, 0}) dac.writeData(v);
  dac.writeIndex(200);
  for (uint8_t v : {1, 2, 3}) dac.writeData(v);
  video.bytes[0] = 5;
  video.bytes[63999] = 200;
  // The filler shows that pixels are really written: out[1] must become 0, the colour a new Dac
  // gives for index 0.
  std::vector<uint32_t> out(kVisibleBytes, 0xDEADBEEF);
  renderGraphics(video, dac, std::span<uint32_t, kVisibleBytes>(out.data(), out.size()));
  // The 0 to 63 range is stretched to 0 to 255: 63 gives FF, and 32 gives 129.5, cut to 129 or 81
  // hex.
  EXPECT_EQ(out[0], 0xFF8100u);
  EXPECT_EQ(out[1], 0u);
  EXPECT_EQ(out[63999], dac.rgb888(200));
}

TEST(ScreenRender, ScaleNearestRepeatsPixels) {
  const std::vector<uint32_t> src = {1, 2, 3, 4};  // 2 x 2
  EXPECT_EQ(scaleNearest(src, 2, 2, 4, 4),
            (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  const std::vector<uint32_t> row = {1, 2, 3};  // 3 x 1 halved takes the pixel centres
  // The centres of the two output pixels fall at 0.75 and 2.25 in the source, so pixels 0 and 2
  // are taken. Sampling from the left edges would give 1 and 2 instead.
  EXPECT_EQ(scaleNearest(row, 3, 1, 2, 1), (std::vector<uint32_t>{1, 3}));
}

TEST(ScreenRender, ScaleToFourByThreeKeepsTheEdges) {
  std::vector<uint32_t> src(kScreenWidth * kScreenHeight);
  // Each pixel holds its own index, so an output value tells which source pixel it came from.
  for (size_t n = 0; n < src.size(); ++n) src[n] = static_cast<uint32_t>(n);
  const auto out = scaleNearest(src, kScreenWidth, kScreenHeight, 640, 480);
  ASSERT_EQ(out.size(), 640u * 480u);
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[639], 319u);
  // Rows are stretched by 2.4: the centre of row 479 falls at 199.8 in the source, still inside
  // its last row, 199.
  EXPECT_EQ(out[479 * 640], 199u * 320u);
  EXPECT_EQ(out.back(), src.back());
}

TEST(ScreenRender, ScaleNearestIgnoresBadSizes) {
  const std::vector<uint32_t> src = {1, 2, 3};
  std::vector<uint32_t> out(4, 9);
  // With sizes that do not fit, the output must stay untouched; the form that returns a vector
  // gives an empty one for a zero width.
  scaleNearest(src, 2, 2, out, 2, 2);  // the source is too short for 2 x 2
  EXPECT_EQ(out, (std::vector<uint32_t>{9, 9, 9, 9}));
  EXPECT_TRUE(scaleNearest(src, 3, 1, 0, 5).empty());
}

}  // namespace
