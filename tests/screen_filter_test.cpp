// The screen filters on small known pictures: which window rows the scanlines darken and by how
// much, that a scale below two window rows a screen row leaves the rows alone, and the crt
// filter's blur and vignette worked out by hand; on the game's own screen size, that every screen
// row gets the same scanline and the picture keeps its brightness at every window size.
#include "host/screen_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/window/area_scaler.h"

namespace zx::host {
namespace {

std::vector<uint32_t> scaled(ScreenFilter f, const std::vector<uint32_t>& src, int sw, int sh,
                             int dw, int dh, int strength = kDefaultFilterStrength) {
  AreaScaler s;
  s.setFilter(f, strength);
  s.configure(sw, sh, dw, dh);
  std::vector<uint32_t> out(static_cast<size_t>(dw * dh));
  s.scale(src.data(), out.data(), dw);
  return out;
}

// The first window row's shade: the row brightening the pixels of the tests that look at the blur.
uint32_t firstRowShade(ScreenFilter f, int srcH, int dstW, int dstH) {
  ScreenFilterPlan plan;
  plan.configure(f, kDefaultFilterStrength, srcH, dstW, dstH);
  return plan.rowShade(0);
}

constexpr uint32_t kA = 0x804020, kB = 0xFFFFFF, kC = 0x102030, kD = 0x00FF00;

TEST(ScreenFilter, ScanlinesDarkenTheLowerHalfOfEachScreenRowAndBrightenTheRest) {
  const auto out = scaled(ScreenFilter::Scanlines, {kA, kB, kC, kD}, 2, 2, 6, 6);
  // Three window rows a screen row: the first lies in its upper half, the second half in each,
  // the third in the lower half (160/256). They average 208/256, so each is brightened by
  // 256/208: 315, 256 and 197 (each level taken at its middle: (v + 0.5) f / 256). White is held
  // at 255.
  const uint32_t upA = 0x9E4F27, upC = 0x14273B, upD = 0x00FF00, lowA = 0x623119;
  const uint32_t lowB = 0xC4C4C4, lowC = 0x0C1925, lowD = 0x00C400;
  const std::vector<uint32_t> expected = {
      upA,  upA,  upA,  kB,   kB,   kB,    //
      kA,   kA,   kA,   kB,   kB,   kB,    //
      lowA, lowA, lowA, lowB, lowB, lowB,  //
      upC,  upC,  upC,  upD,  upD,  upD,   //
      kC,   kC,   kC,   kD,   kD,   kD,    //
      lowC, lowC, lowC, lowD, lowD, lowD,
  };
  EXPECT_EQ(out, expected);
}

TEST(ScreenFilter, EveryScreenRowGetsOneScanlineAndThePictureKeepsItsBrightness) {
  // A plain grey 320 x 200 screen in windows where a screen row covers 2.4, 3.3, 3.6, 4.8 and 5.4
  // window rows: the window rows darker than the picture's mean come in runs, one run in the
  // lower part of each screen row (a screen row of 4 window rows once got two, one of 3 one: a
  // beat over every second row), and the picture is as bright as without a filter.
  constexpr uint32_t kGrey = 0x606060;
  const std::vector<uint32_t> src(320 * 200, kGrey);
  for (const auto& [w, h] :
       {std::pair{640, 480}, {880, 660}, {960, 720}, {1280, 960}, {1440, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const auto out = scaled(ScreenFilter::Scanlines, src, 320, 200, w, h);
    double total = 0;
    for (int y = 0; y < h; ++y) total += out[static_cast<size_t>(y) * w] & 0xFFu;
    const double mean = total / h;
    EXPECT_NEAR(mean, 0x60, 0.5) << "the brightness is kept";
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < h; ++y) {
      const bool dark = (out[static_cast<size_t>(y) * w] & 0xFFu) < mean;
      if (dark && !inRun) {
        // The run starts in the lower half of screen row `runs`: [runs + 0.5, runs + 1) rows.
        const double screenRow = (y + 0.5) * 200.0 / h;
        EXPECT_GE(screenRow, runs + 0.25) << "run " << runs << " starts at window row " << y;
        EXPECT_LT(screenRow, runs + 1.0) << "run " << runs << " starts at window row " << y;
        ++runs;
      }
      inRun = dark;
    }
    EXPECT_EQ(runs, 200);
  }
}

TEST(ScreenFilter, TheBrightnessIsKeptAtEveryStrengthAndStrengthZeroDarkensNothing) {
  // The game's picture has no plain grey: a screen of every colour of a ramp, in the default
  // window and the one a 1280 x 720 screen gets.
  std::vector<uint32_t> src(320 * 200);
  for (size_t n = 0; n < src.size(); ++n) {
    const uint32_t v = static_cast<uint32_t>((n * 37 + n / 320 * 11) % 200);
    src[n] = v << 16 | (v / 2) << 8 | (200 - v);
  }
  auto mean = [](const std::vector<uint32_t>& pixels) {
    double sum = 0;
    for (uint32_t p : pixels) sum += (p >> 16 & 0xFFu) + (p >> 8 & 0xFFu) + (p & 0xFFu);
    return sum / static_cast<double>(pixels.size() * 3);
  };
  for (const auto& [w, h] : {std::pair{960, 720}, {880, 660}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const double plain = mean(scaled(ScreenFilter::None, src, 320, 200, w, h));
    for (ScreenFilter f : {ScreenFilter::Scanlines, ScreenFilter::Crt}) {
      for (int strength : {100, 50, 0}) {
        SCOPED_TRACE(testing::Message() << screenFilterName(f) << " at " << strength << " %");
        // Within 1 %: the crt filter's blur rounds down (less than half a level).
        EXPECT_NEAR(mean(scaled(f, src, 320, 200, w, h, strength)) / plain, 1.0, 0.01);
      }
    }
    EXPECT_EQ(scaled(ScreenFilter::Scanlines, src, 320, 200, w, h, 0),
              scaled(ScreenFilter::None, src, 320, 200, w, h));
  }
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
  // column shades 250, 256, 250, the screen row's shade 256 (it is the middle row), the scanline
  // on the second window row, and both rows brightened by what that takes on average
  // (1 / (0.984 x 0.8125)): 320 and 200.
  const auto out = scaled(ScreenFilter::Crt, {0xFF0000, 0x00FF00, 0x0000FF}, 3, 1, 3, 2);
  EXPECT_EQ(out[0], 0xEA4E00u);  // blur BF3F00, column 250 (BB3E00), row 320
  EXPECT_EQ(out[1], 0x4F9F4Fu);  // blur 3F7F3F, column 256, row 320
  EXPECT_EQ(out[2], 0x004EEAu);  // the mirror of the first
  EXPECT_EQ(out[3], 0x923000u);  // BB3E00 on the scanline, row 200
  EXPECT_EQ(out[5], 0x003092u);
}

TEST(ScreenFilter, CrtDarkensTheTopAndBottomScreenRowsLikeTheSideColumns) {
  // One grey column of three screen rows shown 1 x 6: the top and bottom screen rows get the
  // shade of the side columns of a three-wide picture (250: 80 to 7D), the middle one none, the
  // second window row of each screen row is a scanline, and the rows are brightened to 320 and
  // 200 as above.
  const auto out = scaled(ScreenFilter::Crt, {0x808080, 0x808080, 0x808080}, 1, 3, 1, 6);
  EXPECT_EQ(out,
            (std::vector<uint32_t>{0x9C9C9C, 0x626262, 0xA0A0A0, 0x646464, 0x9C9C9C, 0x626262}));
}

TEST(ScreenFilter, CrtGivesTheSameFourPixelsAtATimeAsOneByOne) {
  // Nine pixels across: the first eight go four at a time, the last alone; the middle columns
  // are not darkened by the vignette (shade 256).
  std::vector<uint32_t> src;
  for (int n = 0; n < 3; ++n) src.insert(src.end(), {0xFF0000u, 0x00FF00u, 0x0000FFu});
  const auto out = scaled(ScreenFilter::Crt, src, 9, 1, 9, 2);
  const uint32_t row = firstRowShade(ScreenFilter::Crt, 1, 9, 2);
  EXPECT_EQ(out[3], ScreenFilterPlan::shade(0x7F3F3Fu, row));  // blue, red, green
  EXPECT_EQ(out[4], ScreenFilterPlan::shade(0x3F7F3Fu, row));  // red, green, blue
  EXPECT_EQ(out[5], ScreenFilterPlan::shade(0x3F3F7Fu, row));
}

TEST(ScreenFilter, CrtAtAWholeMultipleBlursOnlyTheEdgesOfEachRun) {
  // Red, green, blue shown twice as wide: each run's first and last pixel mix a quarter of the
  // neighbouring run in, as the 1 2 1 blur over the repeated row does; the middle columns have
  // shade 256.
  const auto out = scaled(ScreenFilter::Crt, {0xFF0000, 0x00FF00, 0x0000FF}, 3, 1, 6, 2);
  const uint32_t row = firstRowShade(ScreenFilter::Crt, 1, 6, 2);
  EXPECT_EQ(out[2], ScreenFilterPlan::shade(0x3FBF00u, row));  // green with a quarter of red
  EXPECT_EQ(out[3], ScreenFilterPlan::shade(0x00BF3Fu, row));  // green with a quarter of blue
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
