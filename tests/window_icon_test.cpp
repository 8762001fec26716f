// The window's icons: where each size is looked for, which files count (a picture of the wrong
// size is not that size's icon), and the desktop's icon list they make.
#include "host/window/window_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_io.h"
#include "support/game_run.h"

namespace zx::host {
namespace {

// One flat colour is enough, because the test that calls this looks only at sizes. A failed ASSERT
// leaves this helper but not the calling test.
void writeIcon(const std::string& path, int w, int h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0x336699);
  std::string error;
  ASSERT_TRUE(platform::writePngRgb(path, w, h, pixels.data(), error)) << error;
}

TEST(WindowIcons, EverySizeFromTheDataOrTheInstalledThemeAndNoneOfTheWrongSize) {
  // The order is the data directory's own icon, then the theme directory reached from the data
  // directory, then the one reached from the installed directory.
  EXPECT_EQ(windowIconCandidates("data", "/usr/share", "../icons", 16),
            (std::vector<std::string>{
                "data/icons/zephraxon-16.png",
                "data/../icons/hicolor/16x16/apps/io.github.zephraxon.Zephraxon.png",
                "/usr/share/../icons/hicolor/16x16/apps/io.github.zephraxon.Zephraxon.png"}));
  const std::string dir = test::tempDir("window_icons");
  std::filesystem::create_directories(dir + "/data/icons");
  // Seen from the data directory below, "../icons" leads here, so the 128 icon can be found only
  // through the second candidate.
  std::filesystem::create_directories(dir + "/icons/hicolor/128x128/apps");
  writeIcon(dir + "/data/icons/zephraxon-16.png", 16, 16);
  writeIcon(dir + "/data/icons/zephraxon-32.png", 30, 30);  // not a 32 x 32 icon
  writeIcon(dir + "/data/icons/zephraxon-64.png", 64, 64);
  writeIcon(dir + "/icons/hicolor/128x128/apps/io.github.zephraxon.Zephraxon.png", 128, 128);
  const std::vector<platform::PngImage> icons =
      loadWindowIcons(dir + "/data", "/nonexistent", "../icons");
  std::vector<int> sizes;
  for (const platform::PngImage& icon : icons) sizes.push_back(icon.width);
  // The sizes come out in ascending order. The 30 x 30 picture is dropped, and sizes without a
  // file leave no gap or empty entry.
  EXPECT_EQ(sizes, (std::vector<int>{16, 64, 128}));
}

TEST(WindowIcons, TheIconListHoldsEachSizeThenItsPixelsAsAlphaRedGreenBlue) {
  platform::PngImage a;
  a.width = 2;
  a.height = 1;
  a.rgba = {0x11, 0x22, 0x33, 0xFF, 0xAA, 0xBB, 0xCC, 0x00};
  platform::PngImage b;
  b.width = 1;
  b.height = 1;
  b.rgba = {0x01, 0x02, 0x03, 0x80};
  // Width and height come before the pixels of each picture. The bytes 11 22 33 FF become
  // 0xFF112233, and a pixel with alpha 0 keeps its colour, as 0x00AABBCC shows.
  EXPECT_EQ(iconListOf({a, b}),
            (std::vector<uint32_t>{2, 1, 0xFF112233, 0x00AABBCC, 1, 1, 0x80010203}));
  platform::PngImage broken = a;
  // Seven bytes remain where 2 x 1 pixels need eight. The whole entry goes, its width and height
  // included, and the next picture still follows.
  broken.rgba.pop_back();
  EXPECT_EQ(iconListOf({broken, b}), (std::vector<uint32_t>{1, 1, 0x80010203}))
      << "a picture short of pixels is left out, not read past";
}

}  // namespace
}  // namespace zx::host
