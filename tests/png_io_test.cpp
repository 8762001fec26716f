/*
 * Checks the PNG reader and writer against each other and against files built directly with
 * libpng. Most tests write a picture into a directory of their own, read it back and compare the
 * decoded fields, which hold RGBA bytes for each picture and also indices and a palette for an
 * indexed one. The failure tests pass one error string through several calls and expect a refusal
 * to come back as a false result with a message in that string.
 */
#include "platform/png_io.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>
#include "support/game_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace zx::platform;
namespace fs = std::filesystem;

class PngIoTest : public ::testing::Test {
 protected:
  // Named after the running test, so tests of this fixture do not share files even when they run
  // at the same time.
  void SetUp() override {
    dir = zx::test::tempDir(std::string("png_") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir); }

  // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
  // empty string, so callers first assert that the write succeeded.
  static std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(PngIoTest, RgbRoundTrip) {
  const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  std::string error;
  ASSERT_TRUE(writePngRgb(dir / "rgb.png", 3, 2, pixels.data(), error)) << error;
  const auto image = readPng(dir / "rgb.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_FALSE(image->indexed);
  ASSERT_EQ(image->rgba.size(), 24u);
  // Each 0xRRGGBB value must come back as four bytes in the order R, G, B, A: 0x123456 gives 0x12,
  // 0x34, 0x56, and 255 because the input has no alpha.
  for (size_t n = 0; n < pixels.size(); ++n) {
    EXPECT_EQ(image->rgba[4 * n], pixels[n] >> 16 & 0xFF) << n;
    EXPECT_EQ(image->rgba[4 * n + 1], pixels[n] >> 8 & 0xFF) << n;
    EXPECT_EQ(image->rgba[4 * n + 2], pixels[n] & 0xFF) << n;
    EXPECT_EQ(image->rgba[4 * n + 3], 255) << n;
  }
}

TEST_F(PngIoTest, IndexedRoundTripKeepsIndicesAndScalesThePalette) {
  std::array<uint8_t, 768> palette{};
  // An entry takes three bytes, so entry n starts at 3 * n; the components are 6-bit, from 0 to
  // 63.
  palette[3 * 1] = 63;  // entry 1: (63, 32, 1)
  palette[3 * 1 + 1] = 32;
  palette[3 * 1 + 2] = 1;
  palette[3 * 255 + 2] = 63;  // entry 255: pure blue
  const std::vector<uint8_t> indices = {0, 1, 255, 1};
  std::string error;
  ASSERT_TRUE(writePngIndexed(dir / "idx.png", 2, 2, indices.data(), palette, error)) << error;
  const auto image = readPng(dir / "idx.png", error);
  ASSERT_TRUE(image) << error;
  ASSERT_TRUE(image->indexed);
  EXPECT_EQ(image->indices, indices);
  ASSERT_EQ(image->palette.size(), 256u);
  // 6-bit DAC values scale as the display shows them: v * 255 / 63.
  EXPECT_EQ(image->palette[1], (std::array<uint8_t, 4>{255, 129, 4, 255}));
  // The scaling drops the fraction: 32 * 255 / 63 is 129.5 and gives 129, 1 gives 4, and 63
  // reaches the full 255.
  EXPECT_EQ(image->palette[255], (std::array<uint8_t, 4>{0, 0, 255, 255}));
  ASSERT_EQ(image->rgba.size(), 16u);
  EXPECT_EQ(image->rgba[4], 255);  // pixel 1 shows entry 1
  EXPECT_EQ(image->rgba[5], 129);
  EXPECT_EQ(image->rgba[10], 255);  // pixel 2 shows entry 255
}

TEST_F(PngIoTest, OutputIsDeterministic) {
  std::vector<uint32_t> pixels(64 * 40);
  for (size_t n = 0; n < pixels.size(); ++n) pixels[n] = static_cast<uint32_t>(n * 2654435761u);
  std::string error;
  ASSERT_TRUE(writePngRgb(dir / "a.png", 64, 40, pixels.data(), error));
  ASSERT_TRUE(writePngRgb(dir / "b.png", 64, 40, pixels.data(), error));
  const std::string a = bytesOf(dir / "a.png");
  EXPECT_EQ(a, bytesOf(dir / "b.png"));
  // A tIME chunk holds a modification time, which would make equal pictures differ between runs
  // even if two quick writes happened to match.
  EXPECT_EQ(a.find("tIME"), std::string::npos);
}

TEST_F(PngIoTest, WriteFailures) {
  const std::vector<uint32_t> pixels(4);
  const std::vector<uint8_t> indices(4);
  std::string error;
  EXPECT_FALSE(writePngRgb(dir / "missing" / "x.png", 2, 2, pixels.data(), error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  // Cleared before each further call, or the message of the previous failure would satisfy the
  // check that follows.
  error.clear();
  EXPECT_FALSE(writePngRgb(dir / "zero.png", 0, 2, pixels.data(), error));
  EXPECT_FALSE(error.empty());
  // A refused size must not leave an empty or partial file behind.
  EXPECT_FALSE(fs::exists(dir / "zero.png"));
  error.clear();
  EXPECT_FALSE(writePngIndexed(dir / "null.png", 2, 2, nullptr, {}, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PngIoTest, ReadFailures) {
  std::string error;
  EXPECT_FALSE(readPng(dir / "absent.png", error));
  EXPECT_NE(error.find("absent.png"), std::string::npos) << error;

  std::ofstream(dir / "text.png") << "not a picture at all";
  error.clear();
  EXPECT_FALSE(readPng(dir / "text.png", error));
  EXPECT_FALSE(error.empty());

  // A valid file cut in half fails in libpng's decoder; that must come back as an error.
  std::vector<uint32_t> pixels(32 * 32, 0x336699);
  // Varied pixels keep the compressed data from shrinking to almost nothing, so half the file
  // still holds the header and the decoder fails later, in the picture data.
  for (size_t n = 0; n < pixels.size(); n += 7) pixels[n] = static_cast<uint32_t>(n * 40503u);
  ASSERT_TRUE(writePngRgb(dir / "whole.png", 32, 32, pixels.data(), error));
  const std::string whole = bytesOf(dir / "whole.png");
  std::ofstream(dir / "cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
  error.clear();
  EXPECT_FALSE(readPng(dir / "cut.png", error));
  EXPECT_FALSE(error.empty());

  // An icon's path that is a FIFO nobody writes to, or a directory: refused at once, never
  // waited on.
  ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  error.clear();
  // Opening a FIFO for reading in blocking mode waits for a writer, so a reader that did so before
  // checking the file's type would hang here.
  EXPECT_FALSE(readPng(dir / "fifo.png", error));
  EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
  fs::create_directory(dir / "dir.png");
  error.clear();
  EXPECT_FALSE(readPng(dir / "dir.png", error));
  EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
}

// Files made by other programs: a 4-bit palette with a transparent entry, and grey.
TEST_F(PngIoTest, ReadsSmallPalettesAndGrey) {
  png_image paletteFile{};
  paletteFile.version = PNG_IMAGE_VERSION;
  paletteFile.width = 3;
  paletteFile.height = 1;
  paletteFile.format = PNG_FORMAT_RGBA_COLORMAP;
  // Only three entries are declared, and the palette read back must have that length, not be
  // padded to 256.
  paletteFile.colormap_entries = 3;
  const uint8_t colormap[] = {0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 255};
  const uint8_t pixels[] = {2, 0, 1};
  const std::string paletted = (dir / "pal4.png").string();
  ASSERT_TRUE(png_image_write_to_file(&paletteFile, paletted.c_str(), 0, pixels, 0, colormap));
  std::string error;
  const auto image = readPng(paletted, error);
  ASSERT_TRUE(image) << error;
  ASSERT_TRUE(image->indexed);
  EXPECT_EQ(image->indices, (std::vector<uint8_t>{2, 0, 1}));
  ASSERT_EQ(image->palette.size(), 3u);
  EXPECT_EQ(image->palette[0][3], 0);  // transparent
  // Indices 2, 0, 1 looked up in the colormap give opaque blue, transparent black and opaque red,
  // so the palette's alpha must reach the RGBA pixels.
  EXPECT_EQ(image->rgba, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255}));

  png_image grey{};
  grey.version = PNG_IMAGE_VERSION;
  grey.width = 2;
  grey.height = 1;
  grey.format = PNG_FORMAT_GRAY;
  const uint8_t levels[] = {10, 200};
  const std::string greyFile = (dir / "grey.png").string();
  ASSERT_TRUE(png_image_write_to_file(&grey, greyFile.c_str(), 0, levels, 0, nullptr));
  const auto g = readPng(greyFile, error);
  ASSERT_TRUE(g) << error;
  EXPECT_FALSE(g->indexed);
  // Grey has no palette, so it is not indexed; each level is repeated for R, G and B with alpha
  // 255.
  EXPECT_EQ(g->rgba, (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
}

}  // namespace
