// The window the program opens: integer-scaling factors, its size for a scale, its fit on the
// usable area of the display, and whether there is a display at all. No display needed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "host/window/display_presence.h"
#include "host/window/integer_scale.h"
#include "host/window/window_fit.h"
#include "host/window/window_state.h"
#include "support/game_run.h"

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
    WindowPlacement want;  // the frame's top left, where the window is asked for, and its size
  } cases[] = {
      {3, shaped, fullHd, frame, {3, {479, 167, 960, 720}}},
      {4, shaped, fullHd, frame, {4, {319, 47, 1280, 960}}},
      {5, shaped, fullHd, frame, {4, {319, 47, 1280, 960}}},   // 1600 x 1200 is too tall
      {16, shaped, fullHd, frame, {4, {319, 47, 1280, 960}}},  // 5120 x 3840
      {5, {true, true}, fullHd, frame, {4, {319, 127, 1280, 800}}},
      {4, shaped, fullHd, {0, 0, 0, 0}, {4, {320, 60, 1280, 960}}},
      // 4 x 960 + 25 is 985 rows: not on a 1024 x 768 panel below a 24-row top bar.
      {3, shaped, {0, 24, 1024, 744}, frame, {2, {191, 143, 640, 480}}},
      // The second display, right of the first.
      {3, shaped, {1920, 0, 1280, 1024}, frame, {3, {2079, 139, 960, 720}}},
      // Nothing fits: scale 1 at the top left of the area, its frame on it.
      {3, shaped, {0, 0, 300, 200}, frame, {1, {0, 0, 320, 240}}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = fitWindow(c.requested, c.shape, c.area, c.frame);
    EXPECT_EQ(got.scale, c.want.scale) << c.requested;
    EXPECT_EQ(got.rect, c.want.rect) << c.requested << ": " << got.rect.x << "," << got.rect.y
                                     << " " << got.rect.w << "x" << got.rect.h;
  }
}

TEST(FitWindow, TheDefaultShrinksInQuarterStepsQuietlyAChosenScaleInWholeStepsWithANote) {
  const WindowFrame openbox{1, 25, 1, 5};
  const ViewShape shaped{true, false};
  struct Case {
    const char* what;
    int requested;
    bool chosen;
    ViewShape shape;
    ScreenArea area;
    WindowPlacement want;
  } cases[] = {
      {"default on 1280 x 720: 880 x 660, the largest that fits",
       3,
       false,
       shaped,
       {0, 0, 1280, 720},
       {2, {199, 15, 880, 660}, false}},
      {"chosen 3 on 1280 x 720: scale 2, with a note",
       3,
       true,
       shaped,
       {0, 0, 1280, 720},
       {2, {319, 105, 640, 480}, true}},
      {"default on 1920 x 1080: 3 as ever",
       3,
       false,
       shaped,
       {0, 0, 1920, 1080},
       {3, {479, 165, 960, 720}, false}},
      {"chosen 3 that fits: no note",
       3,
       true,
       shaped,
       {0, 0, 1920, 1080},
       {3, {479, 165, 960, 720}, false}},
      {"default, square pixels on 1024 x 600",
       3,
       false,
       {false, false},
       {0, 0, 1024, 600},
       {2, {71, 10, 880, 550}, false}},
      {"default with integer scaling on 1280 x 720: 3 x 3, 960 x 600, fits",
       3,
       false,
       {true, true},
       {0, 0, 1280, 720},
       {3, {159, 45, 960, 600}, false}},
      {"default with integer scaling on 1024 x 600: the 2 x 2 picture's own 640 x 400",
       3,
       false,
       {true, true},
       {0, 0, 1024, 600},
       {2, {191, 85, 640, 400}, false}},
      {"default on a tiny screen: scale 1 at the top left, still no note",
       3,
       false,
       shaped,
       {0, 0, 300, 200},
       {1, {0, 0, 320, 240}, false}},
      {"chosen 1 that does not fit: nothing was lowered",
       1,
       true,
       shaped,
       {0, 0, 300, 200},
       {1, {0, 0, 320, 240}, false}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = fitWindow(c.requested, c.shape, c.area, openbox, c.chosen);
    EXPECT_EQ(got, c.want) << c.what << ": scale " << got.scale << " " << got.rect.x << ","
                           << got.rect.y << " " << got.rect.w << "x" << got.rect.h
                           << (got.lowered ? " lowered" : "");
  }
}

TEST(MinimumWindowSize, FitsThePictureAtScaleOne) {
  struct Case {
    ViewShape shape;
    int w, h;
  } cases[] = {
      {{true, false}, 320, 240},
      {{false, false}, 320, 200},
      {{true, true}, 320, 200},  // 1 x 1: a 320 x 240 window would letterbox it
      {{false, true}, 320, 200},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    minimumWindowSize(c.shape, w, h);
    EXPECT_EQ(w, c.w) << c.shape.aspect43 << c.shape.integerScaling;
    EXPECT_EQ(h, c.h) << c.shape.aspect43 << c.shape.integerScaling;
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

TEST(WindowStateFile, IsReadAsEveryInputAndABadOneIsSaidAndIgnored) {
  const std::string dir = test::tempDir("window_state_file");
  const std::string good = formatWindowState({10, 20, 960, 720, false});
  std::string manyLines = good;
  for (int i = 0; i < 100; ++i) manyLines += "# more\n";
  struct Case {
    const char* what;
    enum Kind { File, Fifo, Directory, Missing } kind;
    std::string bytes;
    bool loads;
    const char* problem;  // "" when nothing is said
  } cases[] = {
      {"a good file", Case::File, good, true, ""},
      {"no file", Case::Missing, "", false, ""},
      {"a FIFO nobody writes to", Case::Fifo, "", false, "is not a regular file"},
      {"a directory", Case::Directory, "", false, "is a directory"},
      {"a damaged file", Case::File, "x = 1\n", false, "not a window state"},
      {"an endless line", Case::File, std::string(100000, 'x'), false, "line 1 is longer"},
      {"more lines than a state has", Case::File, manyLines, false, "more than 64 lines"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir + "/state" + std::to_string(n++);
    if (c.kind == Case::File) test::writeFile(path, c.bytes);
    if (c.kind == Case::Fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    if (c.kind == Case::Directory) std::filesystem::create_directory(path);
    std::string problem = "unset";
    EXPECT_EQ(loadWindowState(path, problem).has_value(), c.loads) << c.what;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    if (c.problem[0] == '\0') {
      EXPECT_EQ(problem, "") << c.what;
    }
  }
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
