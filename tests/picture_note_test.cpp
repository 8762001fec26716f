// The note shown over the picture (F12, Ctrl+F10): how it is cut into lines, and what it draws
// over a copy of the picture: a darkened band at the bottom with the text in it, the rest of the
// picture untouched, the same size on the text screen as on the graphics screen.
#include "host/window/picture_note.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zx::host {
namespace {

TEST(WrapNote, CutsAtSpacesKeepsTheEndOfALongWordAndMarksWhatIsLeftOut) {
  struct Case {
    const char* text;
    size_t maxChars, maxLines;
    std::vector<std::string> want;
  } cases[] = {
      {"pointer released: click to capture", 39, 3, {"pointer released: click to capture"}},
      {"pointer released: click to capture", 20, 3, {"pointer released:", "click to capture"}},
      {"screenshot saved: zephraxon-20261220-173500.png",
       39,
       3,
       {"screenshot saved:", "zephraxon-20261220-173500.png"}},
      {"saved: /home/player/.local/share/zephraxon/screenshots/z.png",
       20,
       3,
       {"saved:", "...screenshots/z.png"}},
      {"one two three four five six", 9, 2, {"one two", "three..."}},
      {"  spaced   out  ", 39, 3, {"spaced out"}},
      {"", 39, 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapNote(c.text, c.maxChars, c.maxLines), c.want) << c.text;
  for (const std::string& line : wrapNote("saved: /a/very/long/path/indeed.png", 20, 3))
    EXPECT_LE(line.size(), 20u) << line;
}

TEST(DrawNote, DarkensABandAtTheBottomWritesTheNoteInItAndLeavesTheRest) {
  for (const auto& [w, h] : {std::pair{320, 200}, {640, 400}}) {
    SCOPED_TRACE(w);
    constexpr uint32_t kPicture = 0x808080;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), kPicture);
    drawNote("screenshot saved: zephraxon-20261220-173500.png", pixels.data(), w, h);
    const int k = w / 320;
    int firstChanged = h;
    size_t white = 0, dark = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
        if (p == kPicture) continue;
        firstChanged = std::min(firstChanged, y);
        if (p == 0xFFFFFF) ++white;
        if (p == 0x202020) ++dark;
        EXPECT_TRUE(p == 0xFFFFFF || p == 0x202020) << x << "," << y;
      }
    // Two lines of 10 and a margin of 3 above and below: the bottom 26 rows (52 on the text
    // screen), every pixel of them either darkened or the note's.
    EXPECT_EQ(firstChanged, h - 26 * k);
    EXPECT_EQ(white + dark, static_cast<size_t>(26 * k) * static_cast<size_t>(w));
    EXPECT_GT(white, static_cast<size_t>(200 * k * k)) << "the letters are there";
    // The same note, its pixels doubled, on the text screen.
    if (k == 2) {
      std::vector<uint32_t> small(320 * 200, kPicture);
      drawNote("screenshot saved: zephraxon-20261220-173500.png", small.data(), 320, 200);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
          ASSERT_EQ(pixels[static_cast<size_t>(2 * y) * 640 + 2 * x],
                    small[static_cast<size_t>(y) * 320 + x])
              << x << "," << y;
    }
  }
}

TEST(DrawNote, APictureTooSmallForANoteIsLeftAsItIs) {
  std::vector<uint32_t> pixels(4 * 4, 0x123456);
  drawNote("screenshot saved", pixels.data(), 4, 4);
  EXPECT_EQ(pixels, std::vector<uint32_t>(16, 0x123456));
}

}  // namespace
}  // namespace zx::host
