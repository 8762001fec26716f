// The game loop and the helicopter, end to end through scripts and the trace, and the scroll and
// steering arithmetic on a Sortie record.
#include <gtest/gtest.h>

#include "input/mouse.h"
#include "sortie/helicopter.h"
#include "sortie/sortie_loop.h"
#include "support/game_run.h"
#include "support/mini_data.h"
#include "support/object_rig.h"

namespace zx::test {
namespace {

std::string miniDir(const std::string& name, MiniDataOptions o = {}) {
  return writeMiniData(tempDir(name), o);
}

TEST(FirstTakeoff, LastsFortyEightFramesAndShowsTheTitleOnce) {
  RunOptions o;
  o.dataDir = miniDir("takeoff");
  o.script = "on-wait key Space\nframe 120\nclose\n";
  o.screenshots = {"wait:1:" + o.dataDir + "/title.png"};
  RunResult r = runGame(o);
  ASSERT_GE(r.trace.size(), 60u);
  for (size_t f = 0; f < 47; ++f) EXPECT_EQ(traceField(r.trace[f], "takeoffPhase"), 1) << f;
  EXPECT_EQ(traceField(r.trace[47], "takeoffPhase"), 0);
  EXPECT_EQ(traceField(r.trace[47], "heliScale"), 8);
  // The zoom holds at 25 for the first frames, falls to 4, then rises until it passes 26.
  EXPECT_EQ(traceField(r.trace[3], "takeoffZoom"), 25);
  EXPECT_EQ(traceField(r.trace[24], "takeoffZoom"), 4);
  EXPECT_EQ(traceField(r.trace[24], "takeoffClimbing"), 1);
  // The title picture (20 in the mini data) is on the screen at the only wait of the flight.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(readFile(o.dataDir + "/title.png").empty());
}

TEST(Scroll, WindowWrapsAtBothEnds) {
  ObjectRig fx("scroll");
  fx.miniData();
  Sortie& so = fx.so;
  so.terrain.height = 1000;
  struct Case {
    int32_t row;
    int16_t speed;
    int32_t expected;
  } cases[] = {
      {2, 1, 1},        // R = 1 after the step stays 1
      {1, 1, 680},      // R = 0 jumps to H - 320
      {500, 1, 499},    // ordinary step towards the start of the terrain
      {675, -10, 1},    // moving down the terrain: above H - 320 comes back to 1
      {670, -10, 680},  // landing on H - 320 itself stays
      {5, 10, 680},     // a negative R never passes the top test and jumps to the end
  };
  for (const Case& c : cases) {
    so.scrollRow = c.row;
    so.scrollSpeed = c.speed;
    ScrollTerrain(so);
    EXPECT_EQ(so.scrollRow, c.expected) << c.row << " speed " << c.speed;
  }
}

TEST(Steering, ForwardSpeedDependsOnHeight) {
  ObjectRig fx("steer");
  fx.miniData();
  Sortie& so = fx.so;
  Game& g = fx.game;
  so.heliFrame.width = 64;
  so.heliFrame.height = 64;  // hH = 8 at step 8
  so.helicopter.scale = 8;
  SetMouseXRange(g.machine, -1500, 10000);
  SetMouseYRange(g.machine, -1500, 3000);
  struct Case {
    int16_t mouseY;
    int32_t adjustment;  // what steering adds to the row
  } cases[] = {{9, +1}, {19, +1}, {20, 0}, {21, 0}, {22, -1}, {199, -1}, {200, 0}};
  for (const Case& c : cases) {
    g.machine.mouse().setPosition(400, static_cast<int16_t>(2 * c.mouseY));
    so.scrollRow = 500;
    SteerHelicopter(so);
    EXPECT_EQ(g.mouseY, c.mouseY);
    EXPECT_EQ(so.scrollRow - 500, c.adjustment) << "mouseY " << c.mouseY;
  }
}

TEST(Steering, ClampsPositionAndHeight) {
  ObjectRig fx("clamp");
  fx.miniData();
  Sortie& so = fx.so;
  Game& g = fx.game;
  so.heliFrame.width = 64;
  so.heliFrame.height = 64;
  SetMouseXRange(g.machine, -1500, 10000);
  SetMouseYRange(g.machine, -1500, 3000);
  struct Case {
    int16_t driverX, driverY;
    int16_t x, y;
  } cases[] = {
      {-12001, 100, -65, 50},  // far left: -65
      {14463, 100, 247, 50},   // far right: 255 - hW
      {400, 23999, 100, 200},  // bottom: 200
      {400, -12001, 100, 9},   // top: hH + 1
  };
  for (const Case& c : cases) {
    so.helicopter.scale = 8;
    g.machine.mouse().setPosition(c.driverX, c.driverY);
    SteerHelicopter(so);
    EXPECT_EQ(g.mouseX, c.x);
    EXPECT_EQ(g.mouseY, c.y);
    EXPECT_EQ(so.helicopter.negX, -c.x);
    EXPECT_EQ(so.helicopter.negY, -c.y);
  }
  // The buttons: left makes the step larger (smaller helicopter) up to 34, right down to 2, both
  // change nothing but fire.
  so.helicopter.scale = 33;
  for (int n = 0; n < 3; ++n) {
    g.machine.mouse().setButtons(1);
    SteerHelicopter(so);
  }
  EXPECT_EQ(so.helicopter.scale, 34);
  so.helicopter.scale = 3;
  for (int n = 0; n < 3; ++n) {
    g.machine.mouse().setButtons(2);
    SteerHelicopter(so);
  }
  EXPECT_EQ(so.helicopter.scale, 2);
  g.machine.mouse().setButtons(3);
  SteerHelicopter(so);
  EXPECT_EQ(so.helicopter.scale, 2);
  EXPECT_EQ(so.weapons.gunFiring, 1);
}

TEST(Helicopter, BoxAtTheTopEdgeLiesBelowTheScreen) {
  // At the top limit mouseY = hH + 1 the box is taken from band hH, which does not wrap.
  RunOptions o;
  o.dataDir = miniDir("topedge");
  o.script = "on-wait key Space\nframe 50\npointer 100 -100\nframe 60\nclose\n";
  RunResult r = runGame(o);
  ASSERT_GE(r.trace.size(), 58u);
  const std::string& line = r.trace[57];
  EXPECT_EQ(traceField(line, "mouseY"), 9);
  EXPECT_EQ(traceField(line, "heliTop"), 201);
  EXPECT_EQ(traceField(line, "heliBottom"), 209);
  EXPECT_EQ(traceField(line, "heliLeft"), 100);
  EXPECT_EQ(traceField(line, "heliRight"), 108);
}

TEST(Helicopter, InFlightBoxAndGunMuzzle) {
  RunOptions o;
  o.dataDir = miniDir("box");
  o.script = "on-wait key Space\nframe 50\npointer 0 100\nframe 60\nclose\n";
  RunResult r = runGame(o);
  ASSERT_GE(r.trace.size(), 58u);
  const std::string& line = r.trace[57];
  // X = 0, Y = 100, hW = hH = 8: columns 64..72, rows 87..95; the muzzle at row Y - hH - 5,
  // column X + hW div 2 + 64.
  EXPECT_EQ(traceField(line, "heliLeft"), 64);
  EXPECT_EQ(traceField(line, "heliRight"), 72);
  EXPECT_EQ(traceField(line, "heliTop"), 87);
  EXPECT_EQ(traceField(line, "heliBottom"), 95);
  EXPECT_EQ(traceField(line, "gunOrigin"), 87 * 320 + 68);
}

TEST(Helicopter, FramesCycleWithoutTheStartFrame) {
  RunOptions o;
  o.dataDir = miniDir("cycle");
  o.script = "on-wait key Space\nframe 60\nclose\n";
  RunResult r = runGame(o);
  for (const std::string& line : r.trace) {
    const long index = traceField(line, "heliFrameIndex");
    EXPECT_TRUE(index == 1 || index == 2 || index == 3) << line;
  }
}

TEST(Sortie, MissingSpriteInFlightStopsAfterAKey) {
  std::string dir = miniDir("missing");
  std::filesystem::remove(dir + "/orbc66.vcx");
  RunOptions o;
  o.dataDir = dir;
  o.script = "on-wait key Space\n";
  RunResult r = runGame(o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.console.find("Cannot find a file"), std::string::npos);
}

TEST(Sortie, TerrainShorterThanItsHeaderPresentsWhatItRead) {
  std::string dir = miniDir("shortterrain");
  std::string terrain = readFile(dir + "/tt8.vcx");
  terrain.resize(4 + 320 * 700);  // the header still says 1,000 rows
  writeFile(dir + "/tt8.vcx", terrain);
  RunOptions o;
  o.dataDir = dir;
  o.script = "on-wait key Space\nframe 80\nclose\n";
  RunResult r = runGame(o);
  ASSERT_FALSE(r.trace.empty());
  // The window starts at row 550: rows 550 to 699 are all there is.
  EXPECT_EQ(traceField(r.trace[0], "terrainReadCount"), 150 * 320);
}

// A terrain of exactly 320 rows: H - 320 is 0, so the wrap puts the window at row 0 or 1, the
// forward speed takes it on to row -1, and the reposition test (-316 below the size less 64,768)
// seeks before the file's first byte: a failed file operation, fatal. One row fewer and the wrap
// bound (16-bit) lies far past the end, so the reads just go on; one row more and the window
// never passes row 0.
TEST(Sortie, TerrainOfExactlyThreeHundredAndTwentyRowsSeeksBeforeItsStart) {
  struct Case {
    uint16_t rows;
    int exitCode;
    size_t frames;
  };
  const Case cases[] = {{319, 0, 79}, {320, 100, 1}, {321, 0, 79}, {500, 0, 79}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows");
    MiniDataOptions d;
    d.terrainRows = c.rows;
    RunOptions o;
    o.dataDir = miniDir("terrain_rows", d);
    o.script = "on-wait key Space\non-wait key P\non-wait key P\nframe 80\nclose\n";
    const RunResult r = runGame(o);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.console;
    EXPECT_EQ(r.trace.size(), c.frames);
    if (c.exitCode == 100) {
      EXPECT_EQ(traceField(r.trace.back(), "scrollRow"), 0);
      EXPECT_NE(r.console.find("Runtime error 100 at 0F1E:0030."), std::string::npos) << r.console;
    }
  }
}

}  // namespace
}  // namespace zx::test
