// The screen filters on small known pictures: which window rows the scanlines darken and by how
// much, that a scale below two window rows a screen row leaves the rows alone, and the crt
// filter's blur and vignette worked out by hand.
#include "host/screen_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/sdl/area_scaler.h"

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
  // column shades 250, 256, 250 and the row shades 254 and 159 (the scanline times the vignette).
  const auto out = scaled(ScreenFilter::Crt, {0xFF0000, 0x00FF00, 0x0000FF}, 3, 1, 3, 2);
  EXPECT_EQ(out[0], 0xB83C00u);  // blur BF3F00, column 250: BA3D00, row 254
  EXPECT_EQ(out[1], 0x3E7E3Eu);  // blur 3F7F3F, column 256, row 254
  EXPECT_EQ(out[2], 0x003CB8u);  // the mirror of the first
  EXPECT_EQ(out[3], 0x732500u);  // BA3D00 at row 159
  EXPECT_EQ(out[5], 0x002573u);
}

TEST(ScreenFilter, CrtGivesTheSameFourPixelsAtATimeAsOneByOne) {
  // Nine pixels across: the first eight go four at a time, the last alone; the middle columns
  // are not darkened by the vignette (shade 256), the first row's shade is 254.
  std::vector<uint32_t> src;
  for (int n = 0; n < 3; ++n) src.insert(src.end(), {0xFF0000u, 0x00FF00u, 0x0000FFu});
  const auto out = scaled(ScreenFilter::Crt, src, 9, 1, 9, 2);
  EXPECT_EQ(out[3], 0x7E3E3Eu);  // blue, red, green: 7F3F3F
  EXPECT_EQ(out[4], 0x3E7E3Eu);  // red, green, blue: 3F7F3F
  EXPECT_EQ(out[5], 0x3E3E7Eu);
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
