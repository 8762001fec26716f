// The stored PNG writer of the build without libpng (platform/png_io_stored.h), read back here
// with libpng.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/png_io.h"
#include "platform/png_io_stored.h"
#include "support/game_run.h"

namespace zx {
namespace {

// Three sizes are written and decoded again. With one filter byte per row, 320 x 200 comes to
// 192,200 bytes of image data, so the last size crosses a block boundary more than once.
TEST(StoredPng, ReadsBackAsThePixelsWritten) {
  const std::string dir = test::tempDir("stored_png");
  // 320 x 200 RGB needs more than one stored block (65,535 bytes each).
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {320, 200}}) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    // The multiplier is odd, so the low 24 bits differ for every pixel of a picture: a shifted or
    // repeated run at a block boundary cannot pass. Pixel 0 is black and pixel 1 is 0x3779B1.
    for (size_t n = 0; n < pixels.size(); ++n)
      pixels[n] = static_cast<uint32_t>((n * 2654435761u) & 0xFFFFFFu);
    const std::string path = dir + "/rgb.png";
    std::string error;
    ASSERT_TRUE(platform::stored::writePngRgb(path, w, h, pixels.data(), error)) << error;
    const auto image = platform::readPng(path, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);
    for (size_t n = 0; n < pixels.size(); ++n) {
      // The reader gives four bytes per pixel, red first. They are packed back into 0xRRGGBB and
      // the alpha byte is left out, as the input has none.
      const uint32_t got = (uint32_t{image->rgba[4 * n]} << 16) |
                           (uint32_t{image->rgba[4 * n + 1]} << 8) | image->rgba[4 * n + 2];
      ASSERT_EQ(got, pixels[n]) << w << "x" << h << " pixel " << n;
    }
  }
}

// Both files go through the same reader and the decoded pictures are compared, so the two writers
// may compress differently.
TEST(StoredPng, IndexedAsLibpngWritesIt) {
  const std::string dir = test::tempDir("stored_png_indexed");
  std::array<uint8_t, 768> palette{};
  // Values stay within 0 to 63, and the colours repeat every 64 entries.
  for (size_t n = 0; n < palette.size(); ++n) palette[n] = static_cast<uint8_t>(n % 64);
  std::vector<uint8_t> indices(40 * 30);
  // The product wraps at 256, so index 37 holds 259 - 256 = 3. As 7 is odd, the 1,200 pixels use
  // all 256 palette entries.
  for (size_t n = 0; n < indices.size(); ++n) indices[n] = static_cast<uint8_t>(n * 7);
  std::string error;
  ASSERT_TRUE(
      platform::stored::writePngIndexed(dir + "/s.png", 40, 30, indices.data(), palette, error));
  ASSERT_TRUE(platform::writePngIndexed(dir + "/l.png", 40, 30, indices.data(), palette, error));
  const auto mine = platform::readPng(dir + "/s.png", error);
  const auto theirs = platform::readPng(dir + "/l.png", error);
  ASSERT_TRUE(mine && theirs) << error;
  EXPECT_TRUE(mine->indexed);
  // Equal colours alone would not prove equal indices, since entries 0 and 64 hold the same colour
  // here.
  EXPECT_EQ(mine->indices, theirs->indices);
  EXPECT_EQ(mine->palette, theirs->palette);
  EXPECT_EQ(mine->rgba, theirs->rgba);
}

TEST(StoredPng, FailsOnAnEmptyPictureOrAnUnwritablePath) {
  const uint32_t pixel = 0;
  std::string error;
  EXPECT_FALSE(platform::stored::writePngRgb(test::tempDir("stored_png_empty") + "/e.png", 0, 1,
                                             &pixel, error));
  EXPECT_FALSE(platform::stored::writePngRgb("/nonexistent-dir/x.png", 1, 1, &pixel, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zx
