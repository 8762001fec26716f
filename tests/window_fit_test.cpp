// The window the program opens: integer-scaling factors, its size for a scale, its fit on the
// usable area of the display, and whether there is a display at all. No display needed.
#include <gtest/gtest.h>

#include "host/window/display_presence.h"
#include "host/window/integer_scale.h"
#include "host/window/window_fit.h"
#include "host/window/window_state.h"

namespace zx::host {
namespace {

constexpr double k43 = 1.2;  // vertical factor per horizontal one for 320 x 200 shown 4:3

TEST(IntegerFactors, LargestWholeFactorsKeepingTheShapeAsCloselyAsTheyCan) {
  struct Case {
    int winW, winH;
    double ratio;
    IntegerFactors want;
  } cases[] = {
      {960, 720, k43, {3, 3}},      // 3 x 4 is too tall: the largest equal factor
      {1280, 720, k43, {3, 3}},     // 4 across would leave only 3 down
      {1600, 1200, k43, {5, 6}},    // exactly 4:3
      {1920, 1080, k43, {5, 5}},    // 6 across needs 6 down at least
      {1000, 800, k43, {3, 3}},     // 3 x 4 is not 4:3: the equal factor
      {3840, 2160, k43, {10, 10}},  // 10 x 12 too tall; 5 x 6 would be far smaller
      {3840, 2400, k43, {10, 12}},  // 4:3, as tall as 12 x 12
      {1920, 1200, 1.0, {6, 6}},    // square pixels: equal factors only
      {640, 300, 1.0, {1, 1}},     {319, 720, k43, {0, 0}},  // not one pixel across
      {960, 199, k43, {0, 0}},                               // nor down
      {0, 0, k43, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseIntegerFactors(320, 200, c.winW, c.winH, c.ratio), c.want)
        << c.winW << " x " << c.winH << " ratio " << c.ratio;
  }
  // The 640 x 400 text screen in the default window.
  EXPECT_EQ(chooseIntegerFactors(640, 400, 960, 720, k43), (IntegerFactors{1, 1}));
}

TEST(WindowSizeFor, IntegerScalingSizesTheWindowForItsPicture) {
  struct Case {
    int scale;
    ViewShape shape;
    int w, h;
  } cases[] = {
      {3, {true, false}, 960, 720},  {3, {false, false}, 960, 600}, {3, {true, true}, 960, 600},
      {5, {true, true}, 1600, 1200}, {4, {true, true}, 1280, 800},  {2, {false, true}, 640, 400},
      {0, {true, false}, 320, 240},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    windowSizeFor(c.scale, c.shape, w, h);
    EXPECT_EQ(w, c.w) << c.scale;
    EXPECT_EQ(h, c.h) << c.scale;
  }
}

TEST(FitWindow, LowersTheScaleUntilTheWindowAndItsFrameFitAndCentresIt) {
  const ScreenArea fullHd{0, 0, 1920, 1080};
  const WindowFrame frame{1, 20, 1, 5};
  const ViewShape shaped{true, false};
  struct Case {
    int requested;
    ViewShape shape;
    ScreenArea area;
    WindowFrame frame;
    WindowPlacement want;
  } cases[] = {
      {3, shaped, fullHd, frame, {3, {480, 187, 960, 720}}},
      {4, shaped, fullHd, frame, {4, {320, 67, 1280, 960}}},
      {5, shaped, fullHd, frame, {4, {320, 67, 1280, 960}}},   // 1600 x 1200 is too tall
      {16, shaped, fullHd, frame, {4, {320, 67, 1280, 960}}},  // 5120 x 3840
      {5, {true, true}, fullHd, frame, {4, {320, 147, 1280, 800}}},
      {4, shaped, fullHd, {0, 0, 0, 0}, {4, {320, 60, 1280, 960}}},
      // 4 x 960 + 25 is 985 rows: not on a 1024 x 768 panel below a 24-row top bar.
      {3, shaped, {0, 24, 1024, 744}, frame, {2, {192, 163, 640, 480}}},
      // The second display, right of the first.
      {3, shaped, {1920, 0, 1280, 1024}, frame, {3, {2080, 159, 960, 720}}},
      // Nothing fits: scale 1 at the top left of the area, its frame on it.
      {3, shaped, {0, 0, 300, 200}, frame, {1, {1, 20, 320, 240}}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = fitWindow(c.requested, c.shape, c.area, c.frame);
    EXPECT_EQ(got.scale, c.want.scale) << c.requested;
    EXPECT_EQ(got.rect, c.want.rect) << c.requested << ": " << got.rect.x << "," << got.rect.y
                                     << " " << got.rect.w << "x" << got.rect.h;
  }
}

TEST(KeepOnScreen, MovesAWindowTheLeastToBringItAndItsFrameOnScreen) {
  const ScreenArea area{0, 0, 1920, 1080};
  const WindowFrame frame{1, 20, 1, 5};
  struct Case {
    ViewRect wanted, want;
  } cases[] = {
      {{100, 100, 960, 720}, {100, 100, 960, 720}},   // already on screen
      {{-1599, -1360, 960, 720}, {1, 20, 960, 720}},  // above and left
      {{1500, 900, 960, 720}, {959, 355, 960, 720}},  // below and right
      {{0, 0, 960, 720}, {1, 20, 960, 720}},          // the title bar above the screen
      {{500, 500, 2000, 1200}, {1, 20, 2000, 1200}},  // larger than the screen: top left
  };
  for (const Case& c : cases) EXPECT_EQ(keepOnScreen(c.wanted, area, frame), c.want);
}

TEST(PlaceRemembered, KeepsTheLastWindowButOnTheScreenAndNoLarger) {
  const ScreenArea area{0, 0, 1920, 1080};
  const WindowFrame frame{1, 20, 1, 5};
  struct Case {
    ViewRect last, want;  // the frame's top left and the window's own size
  } cases[] = {
      {{100, 150, 800, 600}, {100, 150, 800, 600}},
      {{-5000, 9000, 800, 600}, {0, 455, 800, 600}},
      {{-5000, 9000, 4000, 3000}, {0, 0, 1918, 1055}},
      {{1800, 0, 640, 480}, {1278, 0, 640, 480}},
      {{100, -300, 800, 600}, {100, 0, 800, 600}},  // above the screen: moved down onto it
      {{-300, 100, 800, 600}, {0, 100, 800, 600}},  // left of the screen
      {{-1, -1, 800, 600}, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(placeRemembered(3, c.last, area, frame).rect, c.want);
  // An area that does not start at the origin (a panel along the top, a second monitor).
  const ScreenArea panel{1920, 32, 1280, 992};
  const Case onPanel[] = {
      {{2000, 0, 800, 600}, {2000, 32, 800, 600}},     // under the panel, not over it
      {{2000, -500, 800, 600}, {2000, 32, 800, 600}},  // above the screen
      {{100, 100, 800, 600}, {1920, 100, 800, 600}},   // on the monitor to the left
      {{3000, 900, 800, 600}, {2398, 399, 800, 600}},  // past the right and the bottom
  };
  for (const Case& c : onPanel) EXPECT_EQ(placeRemembered(3, c.last, panel, frame).rect, c.want);
}

TEST(WindowStateFile, ReadsBackWhatItWritesAndIgnoresADamagedFile) {
  const WindowState s{-40, 120, 800, 600, true};
  EXPECT_EQ(parseWindowState(formatWindowState(s)), s);
  const WindowState above{120, -40, 800, 600, false};  // a frame above the screen's top
  EXPECT_EQ(parseWindowState(formatWindowState(above)), above);
  EXPECT_EQ(parseWindowState("x=1\ny = 2 # c\r\nwidth = 3\nheight = 4\nfullscreen = no\n"),
            (WindowState{1, 2, 3, 4, false}));
  for (const char* bad :
       {"", "x = 1\ny = 2\nwidth = 3\nheight = 4\n",  // no fullscreen
        "x = 1\ny = 2\nwidth = 0\nheight = 4\nfullscreen = no\n",
        "x = 1\ny = 2\nwidth = 3\nheight = 4\nfullscreen = maybe\n",
        "x = 1.5\ny = 2\nwidth = 3\nheight = 4\nfullscreen = no\n",
        "x = 1\ny = 2\nwidth = 3\nheight = 4\nfullscreen = no\ncolour = red\n", "garbage\n"})
    EXPECT_FALSE(parseWindowState(bad).has_value()) << bad;
  EXPECT_EQ(windowStatePath("/state", "/home/u"), "/state/zephraxon/window.state");
  EXPECT_EQ(windowStatePath(nullptr, "/home/u"), "/home/u/.local/state/zephraxon/window.state");
  EXPECT_EQ(windowStatePath("relative", nullptr), "");
}

TEST(HasDisplay, NeedsADisplayOrADriverChosenByHand) {
  struct Case {
    const char *display, *wayland, *driver;
    bool want;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {"", "", "", false},
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {"", "", "x11", true},
      {nullptr, nullptr, "offscreen", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hasDisplay(c.display, c.wayland, c.driver), c.want)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
}

// SDL falls back to a driver that shows nothing when the display set cannot be reached: that is
// taken only when the player chose the driver.
TEST(DriverShowsWindow, OffscreenAndDummyOnlyWhenChosenByHand) {
  struct Case {
    const char* driver;
    const char* chosen;
    bool want;
  } cases[] = {
      {"x11", nullptr, true},           {"wayland", nullptr, true}, {"KMSDRM", nullptr, true},
      {"offscreen", nullptr, false},    {"dummy", nullptr, false},  {"Offscreen", "", false},
      {"offscreen", "offscreen", true}, {"dummy", "dummy", true},   {"", nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(driverShowsWindow(c.driver, c.chosen), c.want)
        << c.driver << " " << (c.chosen ? c.chosen : "-");
}

TEST(UnreachableDisplay, NamesWhatWasSetAsAnExcerpt) {
  EXPECT_EQ(unreachableDisplay(nullptr, ""),
            "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  EXPECT_EQ(unreachableDisplay(":61", nullptr), "no display (DISPLAY=:61 cannot be reached)");
  EXPECT_EQ(unreachableDisplay("", "wayland-9"),
            "no display (WAYLAND_DISPLAY=wayland-9 cannot be reached)");
  EXPECT_EQ(unreachableDisplay(":61", "wayland-9"),
            "no display (neither DISPLAY=:61 nor WAYLAND_DISPLAY=wayland-9 can be reached)");
  EXPECT_EQ(unreachableDisplay("\x1b[2J:1", nullptr),
            "no display (DISPLAY=\\x1B[2J:1 cannot be reached)");
}

}  // namespace
}  // namespace zx::host
