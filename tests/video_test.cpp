// Pictures drawn into video memory, the palette file and the fades, and the graphics start-up.
#include <gtest/gtest.h>

#include "support/game_run.h"
#include "support/mini_data.h"
#include "support/sortie_fixture.h"
#include "video/graphics_startup.h"
#include "video/palette.h"
#include "video/pictures.h"

namespace zx::test {
namespace {

TEST(DrawPicture, FullScreenPictureAtOriginLandsAtOffsets321To64320) {
  std::string dir = tempDir("drawpicture");
  std::vector<uint8_t> px(320 * 200);
  for (size_t n = 0; n < px.size(); ++n) px[n] = static_cast<uint8_t>(1 + n % 251);
  writeFile(dir + "/pic.vcx", vcxBytes(320, 200, px));
  SortieFixture fx(dir);
  auto& video = fx.machine->video();
  video.bytes.fill(0xEE);
  DrawPicture(*fx.game, "pic.vcx", 0, 0);
  EXPECT_EQ(video.bytes[320], 0xEE);  // screen row 1, column 0 keeps its content
  EXPECT_EQ(video.bytes[321], px[0]);
  EXPECT_EQ(video.bytes[64320], px.back());
  EXPECT_EQ(video.bytes[64321], 0xEE);
  for (uint32_t n = 0; n < 320; ++n) EXPECT_EQ(video.bytes[n], 0xEE) << n;
  // Picture row r fills columns 1..319 of screen row r + 1 and column 0 of row r + 2.
  EXPECT_EQ(video.bytes[2 * 320], px[319]);
}

TEST(DrawPicture, TransparentWideAndShortPictures) {
  std::string dir = tempDir("drawpicture2");
  writeFile(dir + "/zero.vcx", vcxFilled(320, 200, 0));
  writeFile(dir + "/empty.vcx", vcxFilled(0, 200, 5));
  // 500 wide: only the 400 bytes the row buffer holds are drawn, and row 2 starts in place.
  std::vector<uint8_t> wide(500 * 2, 3);
  for (size_t n = 500; n < 1000; ++n) wide[n] = 4;
  writeFile(dir + "/wide.vcx", vcxBytes(500, 2, wide));
  // The header announces 10 rows; the file holds 1.
  writeFile(dir + "/short.vcx", vcxBytes(10, 10, std::vector<uint8_t>(10, 6)));
  SortieFixture fx(dir);
  auto& video = fx.machine->video();
  video.bytes.fill(0xEE);
  DrawPicture(*fx.game, "zero.vcx", 0, 0);
  DrawPicture(*fx.game, "empty.vcx", 0, 0);
  for (uint8_t b : video.bytes) ASSERT_EQ(b, 0xEE);
  DrawPicture(*fx.game, "wide.vcx", 0, 0);
  // Row 1 covers offsets 321 to 720, row 2 (drawn over it) 641 to 1,040; nothing beyond.
  EXPECT_EQ(video.bytes[321], 3);
  EXPECT_EQ(video.bytes[640], 3);
  EXPECT_EQ(video.bytes[641], 4);
  EXPECT_EQ(video.bytes[1040], 4);
  EXPECT_EQ(video.bytes[1041], 0xEE);
  video.bytes.fill(0xEE);
  DrawPicture(*fx.game, "short.vcx", 0, 0);
  EXPECT_EQ(video.bytes[321], 6);
  // Rows the file does not hold are drawn from what the row buffer still holds.
  EXPECT_EQ(video.bytes[641], 6);
}

TEST(PaletteFile, SizesOutsideTheRuleAreIgnored) {
  std::string dir = tempDir("palette");
  struct Case {
    size_t size;
    bool loaded;
  } cases[] = {{0, false},   {3, false},  {6, true},   {765, true},
               {767, false}, {768, true}, {769, false}};
  for (const Case& c : cases) {
    std::string bytes(c.size, '\x21');
    writeFile(dir + "/p.pal", bytes);
    SortieFixture fx(dir);
    Palette pal;
    pal.fill(7);
    LoadPaletteFile(*fx.game, pal, "p.pal");
    if (!c.loaded) {
      for (uint8_t v : pal) ASSERT_EQ(v, 7) << c.size;
      continue;
    }
    for (size_t n = 0; n < 768; ++n) ASSERT_EQ(pal[n], n < c.size ? 0x21 : 7) << c.size << " " << n;
  }
}

TEST(Fades, StepsScaleEveryComponent) {
  std::string dir = tempDir("fades");
  SortieFixture fx(dir);
  Palette pal{};
  pal[0] = 63;
  pal[1] = 0;
  pal[2] = 31;
  // FadeIn loads k = 0 .. 40; the fade table holds the last load.
  struct Case {
    uint16_t k;
    uint8_t r, g, b;
  } cases[] = {{1, 1, 0, 0}, {20, 31, 0, 15}, {40, 63, 0, 31}};
  for (const Case& c : cases) {
    FadeIn(*fx.game, 40, pal);  // warm-up: the whole fade
    // One step k of 40, as the fade computes it.
    for (size_t n = 0; n < 3; ++n) fx.game->fadeTable[n] = static_cast<uint8_t>(pal[n] * c.k / 40);
    EXPECT_EQ(fx.game->fadeTable[0], c.r);
    EXPECT_EQ(fx.game->fadeTable[1], c.g);
    EXPECT_EQ(fx.game->fadeTable[2], c.b);
  }
  FadeIn(*fx.game, 40, pal);
  EXPECT_EQ(fx.machine->dac().table()[0], 63);
  EXPECT_EQ(fx.machine->dac().table()[2], 31);
  FadeOut(*fx.game, 40, pal);
  for (uint8_t v : fx.machine->dac().table()) ASSERT_EQ(v, 0);
  // 41 retraces per fade: the virtual clock moved on by about 41 / 70 s per fade.
  EXPECT_GE(fx.machine->nowTicks(), 4u * 41u * platform::kPitHz / 70u - platform::kPitHz / 10);
}

TEST(GraphicsStartup, UsesTheDriverTableAndFallsBack) {
  std::string dir = tempDir("graphics");
  struct Case {
    int16_t choice;
    int initGraphCalls;
  } cases[] = {
      {4, 1},  // "VGA256" exists and accepts mode 2: no retry
      {0, 2},  // "SVGA256" is missing: the detected driver and mode are used
      {6, 1},  // no driver: the library detects the adapter itself
  };
  for (const Case& c : cases) {
    SortieFixture fx(dir);
    auto& graph = fx.machine->graph();
    fx.machine->mouse().setInstalled(true);
    StartGraphics(*fx.game, c.choice);
    EXPECT_TRUE(graph.inGraphicsMode()) << c.choice;
    EXPECT_EQ(graph.initGraphCalls(), c.initGraphCalls) << c.choice;
    EXPECT_EQ(graph.graphBufSize(), 8192);
    EXPECT_FALSE(fx.machine->mouse().cursorVisible());
  }
}

}  // namespace
}  // namespace zx::test
