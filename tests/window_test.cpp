// The window host's parts without SDL: where the screen goes in the window, pointer motion in
// driver units, the sharp-then-smooth scaling and the screenshots folder. None of it needs a
// display, and every build runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/input/pointer_motion.h"
#include "host/window/area_scaler.h"
#include "host/window/player_screenshots.h"
#include "host/window/progress_view.h"
#include "host/window/view_geometry.h"

namespace zx::host {
namespace {

TEST(PlaceScreen, FitsCentresAndLetterboxes) {
  const ViewShape shaped{true, false};
  const ViewShape square{false, false};
  const ViewShape whole{true, true};
  const ViewShape wholeSquare{false, true};
  struct Case {
    int srcW, srcH, winW, winH;
    ViewShape shape;
    ViewRect expected;
  } cases[] = {
      {320, 200, 960, 720, shaped, {0, 0, 960, 720}},          // the default window: 3x, 4:3
      {320, 200, 1280, 720, shaped, {160, 0, 960, 720}},       // bars left and right
      {320, 200, 960, 1000, shaped, {0, 140, 960, 720}},       // bars above and below
      {320, 200, 960, 720, square, {0, 60, 960, 600}},         // square pixels
      {640, 400, 960, 720, shaped, {0, 0, 960, 720}},          // the text screen: 4:3 too
      {320, 200, 1000, 800, whole, {20, 100, 960, 600}},       // 3 x 4 is not 4:3: 3 x 3
      {320, 200, 960, 720, whole, {0, 60, 960, 600}},          // the default window: 3 x 3
      {320, 200, 1280, 720, whole, {160, 60, 960, 600}},       // 3 x 3, not 2 x 2
      {320, 200, 1600, 1200, whole, {0, 0, 1600, 1200}},       // 5 and 6: exactly 4:3
      {320, 200, 1000, 700, wholeSquare, {20, 50, 960, 600}},  // 3 and 3
      {320, 200, 200, 150, whole, {0, 0, 200, 150}},           // too small: fitted after all
      {320, 200, 0, 720, shaped, {0, 0, 0, 0}},                // a window with no size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeScreen(c.srcW, c.srcH, c.winW, c.winH, c.shape), c.expected)
        << c.srcW << "x" << c.srcH << " in " << c.winW << "x" << c.winH;
  }
}

TEST(ProgressInBars, GoesWhereABarHasRoomAndNowhereElse) {
  const std::vector<std::string> lines = {"targets 7/20", "lost 3", "  flak 2", "  artillery 1",
                                          "flown 3:12"};
  // The box is 13 characters by 5 lines: 108 x 54 font pixels.
  struct Case {
    const char* what;
    int winW, winH;
    bool fits;
    ViewRect at;
  } cases[] = {
      {"the default window: no bar", 960, 720, false, {}},
      {"fullscreen 1920 x 1080: the left bar, at 2x", 1920, 1080, true, {8, 8, 216, 108}},
      {"a wide window: the left bar, at 1x", 1280, 720, true, {8, 8, 108, 54}},
      {"a tall window: under the picture, at 2x", 960, 1000, true, {8, 868, 216, 108}},
      {"a bar too small even at 1x", 1000, 720, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewRect picture = placeScreen(320, 200, c.winW, c.winH, ViewShape{true, false});
    const auto bar = progressInBars(lines, picture, c.winW, c.winH);
    ASSERT_EQ(bar.has_value(), c.fits);
    if (!bar) continue;
    EXPECT_EQ(bar->at, c.at);
    ASSERT_EQ(bar->pixels.size(), static_cast<size_t>(c.at.w) * static_cast<size_t>(c.at.h));
    // Clear of the picture and inside the window.
    const bool apart = bar->at.x + bar->at.w <= picture.x || bar->at.y >= picture.y + picture.h ||
                       bar->at.y + bar->at.h <= picture.y;
    EXPECT_TRUE(apart);
    EXPECT_LE(bar->at.x + bar->at.w, c.winW);
    EXPECT_LE(bar->at.y + bar->at.h, c.winH);
    // The text is drawn: white on the box's shade.
    EXPECT_NE(std::count(bar->pixels.begin(), bar->pixels.end(), 0xFFFFFFu), 0);
    EXPECT_EQ(bar->pixels.front(), 0x202020u);
  }
  EXPECT_FALSE(progressInBars({}, placeScreen(320, 200, 1920, 1080, {}), 1920, 1080));
}

TEST(ProgressInBars, ABarDrawnAgainInTheSameRoomShowsOnlyTheNewLines) {
  // Frame after frame the window draws into the same bar: what an earlier, larger box showed
  // must not stay in it, and a bar that no longer fits leaves the last one as it was.
  const std::vector<std::string> wide = {"targets 17/20", "flown 13:12"};
  const std::vector<std::string> narrow = {"lost 3"};
  const ViewShape shaped{true, false};
  BarPicture bar;
  ASSERT_TRUE(progressInBars(wide, placeScreen(320, 200, 1920, 1080, shaped), 1920, 1080, bar));
  const auto fresh = progressInBars(narrow, placeScreen(320, 200, 1280, 720, shaped), 1280, 720);
  ASSERT_TRUE(fresh);
  ASSERT_TRUE(progressInBars(narrow, placeScreen(320, 200, 1280, 720, shaped), 1280, 720, bar));
  EXPECT_EQ(bar.at, fresh->at);
  EXPECT_EQ(bar.pixels, fresh->pixels);
  const BarPicture kept = bar;
  EXPECT_FALSE(progressInBars(narrow, placeScreen(320, 200, 960, 720, shaped), 960, 720, bar));
  EXPECT_EQ(bar.at, kept.at);
  EXPECT_EQ(bar.pixels, kept.pixels);
}

TEST(WindowSize, ScaleIsAMultipleOfThePicture) {
  int w = 0, h = 0;
  windowSizeForScale(3, true, w, h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  windowSizeForScale(2, false, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 400);
  windowSizeForScale(0, true, w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
}

TEST(PointerMotion, OneScreenPixelIsFourUnitsAcrossAndTwoDown) {
  PointerMotion motion;
  motion.setScale(3.0, 3.6, 1.0);  // the default window
  int32_t dx = 0, dy = 0;
  motion.convert(3, 3.6, dx, dy);
  EXPECT_EQ(dx, 4);
  EXPECT_EQ(dy, 2);
  motion.convert(-30, -36, dx, dy);
  EXPECT_EQ(dx, -40);
  EXPECT_EQ(dy, -20);
}

TEST(PointerMotion, CarriesFractionsSoSlowMotionAddsUp) {
  PointerMotion motion;
  motion.setScale(3.0, 3.6, 1.0);
  int32_t sumX = 0, sumY = 0;
  // 36 motions of one window pixel: 12 screen pixels across (48 units), 10 down (20 units).
  for (int i = 0; i < 36; ++i) {
    int32_t dx = 0, dy = 0;
    motion.convert(1, 1, dx, dy);
    EXPECT_LE(dx, 2);
    sumX += dx;
    sumY += dy;
  }
  EXPECT_EQ(sumX, 48);
  EXPECT_EQ(sumY, 20);
  // Back the same way ends where it began: the carry works in both directions.
  for (int i = 0; i < 36; ++i) {
    int32_t dx = 0, dy = 0;
    motion.convert(-1, -1, dx, dy);
    sumX += dx;
    sumY += dy;
  }
  EXPECT_EQ(sumX, 0);
  EXPECT_EQ(sumY, 0);
}

TEST(PointerMotion, SensitivityScalesAndResetDropsTheCarry) {
  PointerMotion motion;
  motion.setScale(2.0, 2.0, 0.5);
  int32_t dx = 0, dy = 0;
  motion.convert(1, 1, dx, dy);  // 1 unit across, half a unit down
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, 0);
  motion.reset();
  motion.convert(1, 1, dx, dy);  // the half unit was dropped
  EXPECT_EQ(dy, 0);
  motion.convert(1, 1, dx, dy);
  EXPECT_EQ(dy, 1);
}

TEST(ScreenshotFolder, FollowsTheXdgDataHome) {
  EXPECT_EQ(screenshotFolder("/data", "/home/p"), "/data/zephraxon/screenshots");
  EXPECT_EQ(screenshotFolder(nullptr, "/home/p"), "/home/p/.local/share/zephraxon/screenshots");
  EXPECT_EQ(screenshotFolder("", "/home/p"), "/home/p/.local/share/zephraxon/screenshots");
  EXPECT_EQ(screenshotFolder("relative/dir", "/home/p"),
            "/home/p/.local/share/zephraxon/screenshots");
  EXPECT_TRUE(screenshotFolder(nullptr, nullptr).empty());
}

TEST(ScreenshotFolder, TheFourByThreePictureIsExactForTheGraphicsScreen) {
  int w = 0, h = 0;
  fourByThreeSize(320, 200, w, h);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1200);
  fourByThreeSize(640, 400, w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
}

// A column of `h` rows alternating black and white, one pixel wide.
std::vector<uint32_t> stripes(int h) {
  std::vector<uint32_t> v(static_cast<size_t>(h));
  for (int i = 0; i < h; ++i) v[static_cast<size_t>(i)] = (i % 2) ? 0xFFFFFFu : 0u;
  return v;
}

TEST(AreaScaler, WholeMultiplesRepeatEachPixelExactly) {
  // Widths that are and are not a multiple of the four pixels stored at once.
  for (const auto& [w, k] :
       std::vector<std::pair<int, int>>{{3, 3}, {9, 3}, {8, 3}, {5, 2}, {7, 4}}) {
    SCOPED_TRACE(std::to_string(w) + " wide, " + std::to_string(k) + "x");
    std::vector<uint32_t> src(static_cast<size_t>(w) * 2);
    for (size_t n = 0; n < src.size(); ++n)
      src[n] = 0x112233u * static_cast<uint32_t>(n + 1) & 0xFFFFFFu;
    AreaScaler scaler;
    scaler.configure(w, 2, w * k, 4);
    std::vector<uint32_t> out(static_cast<size_t>(w * k) * 4, 0xDEADBEEF);
    scaler.scale(src.data(), out.data(), w * k);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < w * k; ++x)
        EXPECT_EQ(out[static_cast<size_t>(y * w * k + x)],
                  src[static_cast<size_t>(y / 2 * w + x / k)])
            << x << "," << y;
  }
}

TEST(AreaScaler, OnlyRowsAcrossAnEdgeAreBlendedAndEveryRowGetsItsShare) {
  // 200 rows to 720 (the default window's 3.6x): each source row covers 3.6 target rows.
  const int h = 200, d = 720;
  const std::vector<uint32_t> src = stripes(h);
  AreaScaler scaler;
  scaler.configure(1, h, 1, d);
  std::vector<uint32_t> out(d);
  scaler.scale(src.data(), out.data(), 1);
  int blended = 0;
  double white = 0;
  for (int y = 0; y < d; ++y) {
    const uint32_t v = out[static_cast<size_t>(y)];
    const uint32_t level = v & 0xFFu;
    EXPECT_EQ(v, level * 0x010101u) << y;  // grey: every channel alike
    if (level != 0 && level != 255) ++blended;
    white += level / 255.0;
  }
  // Target row y straddles an edge unless 3.6 * k lands on a whole row: 160 of the 200 edges.
  EXPECT_EQ(blended, 160);
  // Half the source is white, so half the target's area is (to the rounding of the weights).
  EXPECT_NEAR(white, d / 2.0, 1.0);
  // Every source row shows two or three unblended rows of its own colour (3.6 rows in all, the
  // rest shared with its neighbours): no row is lost or doubled.
  for (int i = 0; i < h; ++i) {
    int own = 0;
    for (int y = i * d / h; y < (i + 1) * d / h + 1 && y < d; ++y)
      if (out[static_cast<size_t>(y)] == src[static_cast<size_t>(i)]) ++own;
    EXPECT_GE(own, 2) << "row " << i;
    EXPECT_LE(own, 3) << "row " << i;
  }
}

TEST(AreaScaler, IndexedSourceGivesThePicturesOfItsColours) {
  std::vector<uint8_t> indices(320 * 200);
  std::vector<uint32_t> colours(256), rgb(indices.size());
  for (int i = 0; i < 256; ++i)
    colours[static_cast<size_t>(i)] = static_cast<uint32_t>(i) * 0x010305u;
  for (size_t n = 0; n < indices.size(); ++n) {
    indices[n] = static_cast<uint8_t>(n * 7 + n / 320);
    rgb[n] = colours[indices[n]] & 0xFFFFFFu;
  }
  for (int w : {960, 1000, 200}) {
    const int hh = w * 3 / 4;
    AreaScaler a, b;
    a.configure(320, 200, w, hh);
    b.configure(320, 200, w, hh);
    std::vector<uint32_t> fromIndices(static_cast<size_t>(w * hh)), fromRgb(fromIndices.size());
    std::vector<uint32_t> masked(256);
    for (int i = 0; i < 256; ++i)
      masked[static_cast<size_t>(i)] = colours[static_cast<size_t>(i)] & 0xFFFFFFu;
    a.scale(indices.data(), masked.data(), fromIndices.data(), w);
    b.scale(rgb.data(), fromRgb.data(), w);
    EXPECT_EQ(fromIndices, fromRgb) << w;
  }
}

TEST(AreaScaler, BlendWeighsEachChannel) {
  EXPECT_EQ(AreaScaler::blend(0x000000, 0xFFFFFF, 0), 0x000000u);
  EXPECT_EQ(AreaScaler::blend(0x000000, 0xFFFFFF, 128), 0x7F7F7Fu);
  EXPECT_EQ(AreaScaler::blend(0xFF0000, 0x0000FF, 64), 0xBF003Fu);
  EXPECT_EQ(AreaScaler::blend(0x123456, 0x123456, 200), 0x123456u);
}

}  // namespace
}  // namespace zx::host
