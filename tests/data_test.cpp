// Checks the generated data directory (ZX_DATA_DIR): every file the game opens is there and fits
// the way the game reads and draws it.
#include <gtest/gtest.h>

#include "game/data_files.h"
#include "support/game_run.h"
#include "support/mini_data.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The names the outputs are kept off (the game's data files) are the files the data set has.
TEST(GameDataFiles, AreTheFilesOfTheDataSet) {
  std::vector<std::string> listed(zx::kGameDataFiles.begin(), zx::kGameDataFiles.end());
  std::vector<std::string> there;
  for (const auto& entry : fs::directory_iterator(zx::test::dataDir()))
    if (entry.is_regular_file()) there.push_back(entry.path().filename().string());
  std::sort(listed.begin(), listed.end());
  std::sort(there.begin(), there.end());
  EXPECT_EQ(listed, there);
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = zx::test::dataDir();
    if (!fs::exists(fs::path(dir) / "tt8.vcx")) GTEST_SKIP() << "no generated data in " << dir;
    data = dir;
  }
  fs::path data;
};

TEST_F(DataDirTest, EveryFileTheGameOpensIsThere) {
  for (const std::string& name : zx::test::pictureFiles())
    EXPECT_TRUE(fs::is_regular_file(data / name)) << name;
  for (const char* name : {"tt5.pal", "tt8.zon", "read.me"})
    EXPECT_TRUE(fs::is_regular_file(data / name)) << name;
}

// Every picture with the largest subsampling step any object draws it with. The band buffer of
// the sprite drawing holds 16,386 bytes, so step x width must stay within it at every step, and
// at the largest step at least one band and one column must still be drawn (the objects take
// their boxes from the last band and column visited).
struct SpriteUse {
  const char* file;
  int maxStep;
};
constexpr SpriteUse kSprites[] = {
    // Helicopter frames: heliScale 2..34 in flight, the take-off zoom up to 26.
    {"orbc62.vcx", 34},
    {"cop1.vcx", 34},
    {"orbc66.vcx", 34},
    {"orbc63.vcx", 34},
    // Enemy craft and tanks: enemyDepth + enemyDepthBias, at most 9 + 7.
    {"ob5.vcx", 16},
    {"orb13.vcx", 16},
    {"jet1.vcx", 16},
    {"orb12.vcx", 16},
    {"orb6.vcx", 16},
    {"tank1.vcx", 16},
    // Explosion frames: the blast sequence, the ground targets (2) and the destroyed launcher
    // at heliScale - 2 (up to 32).
    {"orb12ex1.vcx", 32},
    {"orb12ex2.vcx", 32},
    {"orb12ex3.vcx", 32},
    {"orb12ex4.vcx", 32},
    {"orb12ex5.vcx", 32},
    {"orb12cb1.vcx", 32},
    {"orb12cb2.vcx", 32},
    {"orblowup.vcx", 32},
    {"smoke1.vcx", 2},
    {"smoke2.vcx", 2},
    {"smoke3.vcx", 2},
    // Drifting clouds at 6 and 8, artillery puffs at 20 and 30.
    {"clouds.vcx", 30},
    // Flak burst: flakStep div 2, at most 4.
    {"orb1.vcx", 4},
    // Ground-to-air missile at heliScale - 2.
    {"grnd2air.vcx", 32},
    // Missile: missileStep + heliScale, up to 10 + 34; its explosion at heliScale.
    {"m1.vcx", 44},
    {"b1.vcx", 34},
    {"b2.vcx", 34},
    {"b3.vcx", 34},
    {"b4.vcx", 34},
    // Tracer: read in bands of two rows.
    {"bul1.vcx", 2},
};

struct Header {
  uint16_t w = 0, h = 0;
};

// Reads a picture's header and checks that the file holds exactly its pixels.
::testing::AssertionResult vcxHeader(const fs::path& p, Header& out) {
  if (!fs::exists(p)) return ::testing::AssertionFailure() << p << " is missing";
  const std::vector<uint8_t> b = readBytes(p);
  if (b.size() < 4) return ::testing::AssertionFailure() << p << " has no 4-byte header";
  out.w = word(b, 0);
  out.h = word(b, 2);
  const size_t want = 4 + static_cast<size_t>(out.w) * out.h;
  if (b.size() != want)
    return ::testing::AssertionFailure()
           << p << " holds " << b.size() << " bytes, header says " << want;
  if (out.w == 0 || out.h == 0 || out.w > 32767 || out.h > 32767)
    return ::testing::AssertionFailure() << p << " has a size the drawing loops cannot use";
  return ::testing::AssertionSuccess();
}

TEST_F(DataDirTest, SpritesFitTheBandBufferAtEveryStep) {
  for (const SpriteUse& use : kSprites) {
    SCOPED_TRACE(use.file);
    Header hd;
    ASSERT_TRUE(vcxHeader(data / use.file, hd));
    for (int s = 1; s <= use.maxStep; ++s) {
      EXPECT_LE(s * hd.w, 16386) << "step " << s;
    }
    EXPECT_GE(hd.w / use.maxStep, 1) << "no column left at step " << use.maxStep;
    EXPECT_GE(hd.h / use.maxStep, 1) << "no band left at step " << use.maxStep;
  }
}

TEST_F(DataDirTest, HelicopterFramesShareOneSize) {
  Header first;
  ASSERT_TRUE(vcxHeader(data / "orbc62.vcx", first));
  for (const char* name : {"cop1.vcx", "orbc66.vcx", "orbc63.vcx"}) {
    Header hd;
    ASSERT_TRUE(vcxHeader(data / name, hd));
    EXPECT_EQ(hd.w, first.w) << name;
    EXPECT_EQ(hd.h, first.h) << name;
  }
}

TEST_F(DataDirTest, TracerHasItsCoreInTheColumnsTheGunReads) {
  const std::vector<uint8_t> b = readBytes(data / "bul1.vcx");
  ASSERT_GE(b.size(), 4u);
  const int w = word(b, 0), h = word(b, 2);
  ASSERT_GE(w, 10);
  ASSERT_EQ(b.size(), 4u + static_cast<size_t>(w) * h);
  // The gun uses file columns 7, 8, 9 of every second row.
  for (int row = 0; row + 1 < h; row += 2)
    for (int col = 7; col <= 9; ++col)
      EXPECT_NE(b[4 + static_cast<size_t>(row) * w + col], 0) << "row " << row << " col " << col;
}

// The full-screen pictures are drawn over the screen with 0 skipped: a 0 would let the frame
// under them show through (the live terrain through the title, the menu through the help).
TEST_F(DataDirTest, FullScreenPicturesAre320By200AndOpaque) {
  for (const char* name : {"made.vcx", "title1.vcx", "HELP1.VCX"}) {
    Header hd;
    ASSERT_TRUE(vcxHeader(data / name, hd));
    EXPECT_EQ(hd.w, 320) << name;
    EXPECT_EQ(hd.h, 200) << name;
    const std::vector<uint8_t> b = readBytes(data / name);
    EXPECT_EQ(std::count(b.begin() + 4, b.end(), 0), 0) << name << " has transparent pixels";
  }
}

TEST_F(DataDirTest, TerrainWrapsSeamlessly) {
  const std::vector<uint8_t> b = readBytes(data / "tt8.vcx");
  ASSERT_GE(b.size(), 4u);
  const int w = word(b, 0), h = word(b, 2);
  EXPECT_EQ(w, 320);
  EXPECT_GE(h, 4000);
  ASSERT_EQ(b.size(), 4u + 320u * h);
  // The window jumps from row 1 to row H - 320: those rows must repeat the first 320.
  for (int r = 0; r < 320; ++r) {
    const auto top = b.begin() + 4 + r * 320;
    const auto bottom = b.begin() + 4 + static_cast<size_t>(h - 320 + r) * 320;
    ASSERT_TRUE(std::equal(top, top + 320, bottom))
        << "row " << r << " differs from row " << h - 320 + r;
  }
}

TEST_F(DataDirTest, PaletteIsAFullDacTable) {
  const std::vector<uint8_t> p = readBytes(data / "tt5.pal");
  ASSERT_EQ(p.size(), 768u);
  for (size_t i = 0; i < p.size(); ++i) EXPECT_LE(p[i], 63) << "byte " << i;
  EXPECT_EQ(p[0] + p[1] + p[2], 0) << "entry 0 is the shadow black";
}

// The menu draws on colour 100: its title passes (124, 128, 132), its lines (144, 148, 152)
// and the loss line (0, 1, 2: shadow, then brighter passes) must stand out against it.
TEST_F(DataDirTest, MenuColoursAreReadableOnTheBackground) {
  const std::vector<uint8_t> p = readBytes(data / "tt5.pal");
  ASSERT_EQ(p.size(), 768u);
  auto luma = [&](int i) { return 30 * p[3 * i] + 59 * p[3 * i + 1] + 11 * p[3 * i + 2]; };
  const int back = luma(100);
  for (int top : {132, 152, 2}) EXPECT_GT(luma(top) - back, 2500) << "entry " << top;
  EXPECT_LT(luma(124), luma(128));
  EXPECT_LT(luma(128), luma(132));
  EXPECT_LT(luma(144), luma(148));
  EXPECT_LT(luma(148), luma(152));
  EXPECT_LT(luma(1), luma(2));
}

TEST_F(DataDirTest, ZoneFileHoldsTwentyTargetsOnTheTerrain) {
  const std::vector<uint8_t> t = readBytes(data / "tt8.vcx");
  ASSERT_GE(t.size(), 4u);
  const int terrainRows = word(t, 2);
  const std::vector<uint8_t> z = readBytes(data / "tt8.zon");
  ASSERT_GE(z.size(), 201u);
  EXPECT_EQ(z[0], 'D');
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE("target " + std::to_string(k + 1));
    const size_t at = 1 + 10 * static_cast<size_t>(k);
    const int left = word(z, at), top = word(z, at + 2), right = word(z, at + 4),
              bottom = word(z, at + 6);
    EXPECT_LT(left, right);
    EXPECT_LE(right, 319);
    EXPECT_LT(top, bottom);
    EXPECT_GE(top, 1);
    EXPECT_LT(bottom, terrainRows);
    // Something a missile can find: wide and tall enough for a point strictly inside.
    EXPECT_GE(right - left, 8);
    EXPECT_GE(bottom - top, 8);
  }
}

// A target stands on something built for it: the colours inside its rectangle are not those of
// the ground around it. Measured on the generated terrain: at most 35 % of a target's pixels
// (a bridge, with the river's water) have a colour that is common (1 % or more) in the band 8
// to 24 pixels around it; the same rectangles moved 90 or 150 rows onto open ground give 59 %
// to 100 %.
TEST_F(DataDirTest, TargetsStandOnTheirFeatures) {
  const std::vector<uint8_t> t = readBytes(data / "tt8.vcx");
  ASSERT_GE(t.size(), 4u);
  const int rows = word(t, 2);
  ASSERT_EQ(t.size(), 4u + 320u * rows);
  auto at = [&](int x, int y) { return t[4 + static_cast<size_t>(y) * 320 + x]; };
  const std::vector<uint8_t> z = readBytes(data / "tt8.zon");
  ASSERT_GE(z.size(), 201u);
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE("target " + std::to_string(k + 1));
    const size_t rec = 1 + 10 * static_cast<size_t>(k);
    const int left = word(z, rec), top = word(z, rec + 2), right = word(z, rec + 4),
              bottom = word(z, rec + 6);
    std::vector<int> ring(256, 0);
    int ringPixels = 0;
    for (int y = std::max(0, top - 24); y <= std::min(rows - 1, bottom + 24); ++y)
      for (int x = std::max(0, left - 24); x <= std::min(319, right + 24); ++x) {
        if (x >= left - 8 && x <= right + 8 && y >= top - 8 && y <= bottom + 8) continue;
        ++ring[at(x, y)];
        ++ringPixels;
      }
    int inside = 0, likeGround = 0;
    for (int y = top + 1; y < bottom; ++y)
      for (int x = left + 1; x < right; ++x) {
        ++inside;
        if (ring[at(x, y)] * 100 >= ringPixels) ++likeGround;
      }
    ASSERT_GT(inside, 0);
    EXPECT_LT(likeGround * 2, inside)
        << likeGround << " of " << inside << " pixels look like the ground around the target";
  }
}

TEST_F(DataDirTest, ReadMeHasTheThreeColouredParts) {
  const std::vector<uint8_t> b = readBytes(data / "read.me");
  ASSERT_FALSE(b.empty());
  const std::string text(b.begin(), b.end());
  EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line ends only";
  EXPECT_EQ(text.back(), '\n');
  int lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++lines;
    EXPECT_LE(end - start, 79u) << "line " << lines;
    start = end + 1;
  }
  EXPECT_GE(lines, 18);
}

}  // namespace
