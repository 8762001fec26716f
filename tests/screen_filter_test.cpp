// The screen filters on small known pictures: which window rows the scanlines darken and by how
// much, that a scale below two window rows a screen row leaves the rows alone, and the crt
// filter's blur and vignette worked out by hand.
#include "host/screen_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/window/area_scaler.h"

namespace zx::host {
namespace {

std::vector<uint32_t> scaled(ScreenFilter f, const std::vector<uint32_t>& src, int sw, int sh,
                             int dw, int dh) {
  AreaScaler s;
  s.setFilter(f);
  s.configure(sw, sh, dw, dh);
  std::vector<uint32_t> out(static_cast<size_t>(dw * dh));
  s.scale(src.data(), out.data(), dw);
  return out;
}

constexpr uint32_t kA = 0x804020, kB = 0xFFFFFF, kC = 0x102030, kD = 0x00FF00;

TEST(ScreenFilter, ScanlinesDarkenEveryOtherWindowRowOfEachScreenRow) {
  const auto out = scaled(ScreenFilter::Scanlines, {kA, kB, kC, kD}, 2, 2, 6, 6);
  // Three window rows a screen row: the middle one of each is darkened to 160 / 256.
  const uint32_t darkA = 0x502814, darkB = 0x9F9F9F, darkC = 0x0A141E, darkD = 0x009F00;
  const std::vector<uint32_t> expected = {
      kA,    kA,    kA,    kB,    kB,    kB,     //
      darkA, darkA, darkA, darkB, darkB, darkB,  //
      kA,    kA,    kA,    kB,    kB,    kB,     //
      kC,    kC,    kC,    kD,    kD,    kD,     //
      darkC, darkC, darkC, darkD, darkD, darkD,  //
      kC,    kC,    kC,    kD,    kD,    kD,
  };
  EXPECT_EQ(out, expected);
}

TEST(ScreenFilter, ScanlinesNeedTwoWindowRowsAScreenRowAndNoneChangesNothing) {
  const std::vector<uint32_t> src = {kA, kB, kC, kD};
  const auto plain = scaled(ScreenFilter::None, src, 2, 2, 6, 3);
  EXPECT_EQ(scaled(ScreenFilter::Scanlines, src, 2, 2, 6, 3), plain);
  EXPECT_EQ(plain[6], AreaScaler::blend(kA, kC, 128))
      << "1.5 rows a screen row: the middle one mixes";
}

TEST(ScreenFilter, CrtBlursAcrossAndDarkensTowardsTheEdges) {
  // Red, green, blue in one row, shown 3 x 2: the blur (1 2 1, the edge pixel repeated), the
  // column shades 250, 256, 250, the screen row's shade 256 (it is the middle row) and the
  // scanline's 160 on the second window row.
  const auto out = scaled(ScreenFilter::Crt, {0xFF0000, 0x00FF00, 0x0000FF}, 3, 1, 3, 2);
  EXPECT_EQ(out[0], 0xBA3D00u);  // blur BF3F00, column 250
  EXPECT_EQ(out[1], 0x3F7F3Fu);  // blur 3F7F3F, column 256
  EXPECT_EQ(out[2], 0x003DBAu);  // the mirror of the first
  EXPECT_EQ(out[3], 0x742600u);  // BA3D00 on the scanline
  EXPECT_EQ(out[5], 0x002674u);
}

TEST(ScreenFilter, CrtDarkensTheTopAndBottomScreenRowsLikeTheSideColumns) {
  // One grey column of three screen rows shown 1 x 6: the top and bottom screen rows get the
  // shade of the side columns of a three-wide picture (250), the middle one none, and the second
  // window row of each screen row is a scanline (160).
  const auto out = scaled(ScreenFilter::Crt, {0x808080, 0x808080, 0x808080}, 1, 3, 1, 6);
  EXPECT_EQ(out,
            (std::vector<uint32_t>{0x7D7D7D, 0x4E4E4E, 0x808080, 0x505050, 0x7D7D7D, 0x4E4E4E}));
}

TEST(ScreenFilter, CrtGivesTheSameFourPixelsAtATimeAsOneByOne) {
  // Nine pixels across: the first eight go four at a time, the last alone; the middle columns
  // are not darkened by the vignette (shade 256).
  std::vector<uint32_t> src;
  for (int n = 0; n < 3; ++n) src.insert(src.end(), {0xFF0000u, 0x00FF00u, 0x0000FFu});
  const auto out = scaled(ScreenFilter::Crt, src, 9, 1, 9, 2);
  EXPECT_EQ(out[3], 0x7F3F3Fu);  // blue, red, green
  EXPECT_EQ(out[4], 0x3F7F3Fu);  // red, green, blue
  EXPECT_EQ(out[5], 0x3F3F7Fu);
}

TEST(ScreenFilter, CrtAtAWholeMultipleBlursOnlyTheEdgesOfEachRun) {
  // Red, green, blue shown twice as wide: each run's first and last pixel mix a quarter of the
  // neighbouring run in, as the 1 2 1 blur over the repeated row does; the middle columns have
  // shade 256.
  const auto out = scaled(ScreenFilter::Crt, {0xFF0000, 0x00FF00, 0x0000FF}, 3, 1, 6, 2);
  EXPECT_EQ(out[2], 0x3FBF00u);  // green with a quarter of red
  EXPECT_EQ(out[3], 0x00BF3Fu);  // green with a quarter of blue
  // Mirrored picture, mirrored result.
  const auto back = scaled(ScreenFilter::Crt, {0x0000FF, 0x00FF00, 0xFF0000}, 3, 1, 6, 2);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(out[static_cast<size_t>(x)], back[static_cast<size_t>(5 - x)]) << x;
  }
}

TEST(ScreenFilter, CrtDarkensBothSidesAlikeFourPixelsAtATimeOrOneByOne) {
  // Sixteen colours and the same reversed, shown 1 x, 2 x and 3 x across (two ways of blurring, the
  // column shades four at a time near the edges): the results are each other's mirror.
  std::vector<uint32_t> src;
  for (uint32_t n = 0; n < 16; ++n) src.push_back((n * 0x3F1D0Bu) & 0xFFFFFFu);
  const std::vector<uint32_t> reversed(src.rbegin(), src.rend());
  for (int across : {16, 32, 48}) {
    SCOPED_TRACE(across);
    const auto out = scaled(ScreenFilter::Crt, src, 16, 1, across, 2);
    const auto back = scaled(ScreenFilter::Crt, reversed, 16, 1, across, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < across; ++x)
        EXPECT_EQ(out[static_cast<size_t>(y * across + x)],
                  back[static_cast<size_t>(y * across + across - 1 - x)])
            << x << "," << y;
  }
}

TEST(ScreenFilter, CrtAtAWholeMultipleEqualsTheBlurOfTheRepeatedRow) {
  // Scaled 3 x (each run blurred at its ends) and the same row already repeated, scaled 1 x (the
  // 1 2 1 blur over every pixel): the same window pixels.
  std::vector<uint32_t> src, repeated;
  for (uint32_t n = 0; n < 20; ++n) {
    src.push_back((n * 0x5A3C17u + 0x102030u) & 0xFFFFFFu);
    repeated.insert(repeated.end(), 3, src.back());
  }
  EXPECT_EQ(scaled(ScreenFilter::Crt, src, 20, 1, 60, 3),
            scaled(ScreenFilter::Crt, repeated, 60, 1, 60, 3));
}

TEST(ScreenFilter, NamesReadBackAndUnknownOnesAreRefused) {
  for (ScreenFilter f : {ScreenFilter::None, ScreenFilter::Scanlines, ScreenFilter::Crt}) {
    ScreenFilter back = ScreenFilter::None;
    ASSERT_TRUE(parseScreenFilter(screenFilterName(f), back));
    EXPECT_EQ(back, f);
  }
  ScreenFilter f = ScreenFilter::Crt;
  EXPECT_FALSE(parseScreenFilter("CRT", f));
  EXPECT_FALSE(parseScreenFilter("", f));
  EXPECT_EQ(f, ScreenFilter::Crt);
}

}  // namespace
}  // namespace zx::host
