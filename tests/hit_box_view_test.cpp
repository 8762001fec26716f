// The hit-box view: the drawing itself (edges on the bounds, clipping, the marks of each kind),
// and a scripted flight whose --screenshot-overlay pictures show the boxes where the trace's fields
// put them: a ground target hit by a missile, an enemy near the helicopter, the launcher in view.
#include "host/hit_box_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "objects/hazards.h"
#include "platform/png_io.h"
#include "shell/game.h"
#include "sortie/sortie.h"
#include "support/game_run.h"
#include "support/object_rig.h"

namespace zx {
namespace {

namespace colours = host::hit_colours;

struct Picture {
  int w = 320, h = 200;
  std::vector<uint32_t> px = std::vector<uint32_t>(320 * 200, 0x123456);
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

TEST(HitBoxDrawing, EdgesLieOnTheBoundsAndAreClippedToTheScreen) {
  platform::HitBoxes b;
  b.valid = true;
  b.heli = {300, 190, 340, 230};  // partly off the screen's right and bottom
  b.muzzle = {-5, -5};            // off the screen: nothing
  b.launcherDrawn = true;
  b.launcher = {10, 10, 20, 30};
  b.targets[0] = {{50, 60, 70, 80}, false};
  b.targets[1] = {{100, 60, 120, 80}, true};
  b.enemy = {200, 20, 230, 50};
  b.enemyDrawn = true;
  b.enemySameLevel = true;
  b.collisions = 1;
  b.collision[0] = {215, 50};
  Picture p;
  host::drawHitBoxes(b, p.px.data(), p.w, p.h);

  struct Case {
    int x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {300, 190, colours::kHeli},
      {319, 190, colours::kHeli},
      {300, 199, colours::kHeli},
      {301, 191, 0x123456},
      {10, 10, colours::kLauncher},
      {20, 30, colours::kLauncher},
      {15, 20, 0x123456},
      {50, 60, colours::kTarget},
      {70, 80, colours::kTarget},
      {52, 62, 0x123456},
      {100, 60, colours::kTargetDestroyed},
      {102, 62, colours::kTargetDestroyed},
      {118, 78, colours::kTargetDestroyed},
      {104, 70, 0x123456},
      {200, 20, colours::kEnemySameLevel},
      {215, 49, colours::kEnemySameLevel},
      {215, 48, 0x123456},
  };
  for (const Case& c : cases) EXPECT_EQ(p.at(c.x, c.y), c.colour) << c.x << "," << c.y;

  // Boxes kept from an earlier frame (nothing drawn there now) are still tested by every shot.
  b.launcherDrawn = false;
  b.enemyDrawn = false;
  Picture stale;
  host::drawHitBoxes(b, stale.px.data(), stale.w, stale.h);
  EXPECT_EQ(stale.at(10, 10), colours::kNotDrawn);
  EXPECT_EQ(stale.at(230, 20), colours::kNotDrawn);

  Picture untouched;
  b.valid = false;
  host::drawHitBoxes(b, untouched.px.data(), untouched.w, untouched.h);
  EXPECT_EQ(untouched.px, Picture().px) << "stale boxes are not drawn";
}

// The view's box of a hazard is where its picture was drawn, and its point is the one the hazard
// tests: a helicopter box one pixel round the point is hit, one with the point on its edge is not.
TEST(HitBoxMarks, AHazardsPointIsTheOneItTests) {
  struct Case {
    const char* what;
    std::function<void(Sortie&)> draw;
  };
  const Case cases[] = {
      {"artillery puff",
       [](Sortie& so) {
         so.artilleryLive = 1;
         DrawClouds(so, 20, 100, 50);
         so.artilleryLive = 0;
       }},
      {"flak burst",
       [](Sortie& so) {
         so.missileNegX = -150;
         so.missileNegY = -100;
         so.flakStep = 9;
         so.game.machine.setRandSeed(12345);
         FireFlak(so);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ObjectRig rig("hit_box_marks");
    rig.picture("clouds.vcx", 40, 40, 7);
    rig.picture("orb1.vcx", 40, 40, 7);
    rig.heliBox(0, 0, 0, 0);
    c.draw(rig.so);
    ASSERT_EQ(rig.so.hitBoxes.hazards, 1);
    const auto& h = rig.so.hitBoxes.hazard[0];
    const test::DrawnBox drawn = rig.drawn(7);
    EXPECT_EQ(h.drawn, (platform::HitRect{drawn.left, drawn.top, drawn.right, drawn.bottom}));
    const int x = h.test.x, y = h.test.y;
    for (const auto& [inside, box] :
         {std::pair{true, platform::HitRect{x - 1, y - 1, x + 1, y + 1}},
          std::pair{false, platform::HitRect{x, y - 1, x + 2, y + 1}},
          std::pair{false, platform::HitRect{x - 1, y, x + 1, y + 2}}}) {
      rig.clearLoss();
      rig.so.hitBoxes = {};
      rig.heliBox(box.top, box.bottom, box.left, box.right);
      c.draw(rig.so);
      EXPECT_EQ(rig.game.heliLost, inside ? 1 : 0) << x << "," << y;
    }
  }
}

// ---- the scripted flight ----

long field(const std::string& line, const char* name) {
  return test::traceField(line, name);
}

std::vector<uint32_t> pixelsOf(const std::string& path) {
  std::string error;
  const auto png = platform::readPng(path, error);
  EXPECT_TRUE(png) << error;
  std::vector<uint32_t> out;
  if (!png) return out;
  EXPECT_EQ(png->width, 320);
  EXPECT_EQ(png->height, 200);
  for (size_t n = 0; n + 3 < png->rgba.size(); n += 4)
    out.push_back(uint32_t{png->rgba[n]} << 16 | uint32_t{png->rgba[n + 1]} << 8 |
                  png->rgba[n + 2]);
  return out;
}

struct Flight {
  test::RunResult run;
  std::array<ZoneTarget, kZoneTargetCount + 1> targets{};
  std::string dir;
};

// The replayed weapons flight: a missile hits a ground target at frame 565 with the launcher in
// view (frames 550 to 600), and an enemy passes close by the helicopter at frame 581.
constexpr int kHitFrame = 565;
constexpr int kNearFrame = 581;
constexpr int kMissFrame = 548;  // a bomb that explodes on the screen, on no target

const Flight& flight() {
  static const Flight f = [] {
    Flight out;
    out.dir = test::tempDir("hit_box_flight");
    test::RunOptions o;
    o.script = test::readFile(std::string(ZX_TESTS_DIR) + "/replays/weapons_on_targets.script");
    for (int frame : {kHitFrame, kNearFrame, kMissFrame}) {
      const std::string n = std::to_string(frame);
      o.screenshots.push_back(n + ":" + out.dir + "/plain" + n + ".png");
      o.overlayScreenshots.push_back(n + ":" + out.dir + "/boxes" + n + ".png");
    }
    o.inspect = [&out](const Game& g) { out.targets = g.zoneTargets; };
    out.run = test::runGame(o);
    return out;
  }();
  return f;
}

// Frame N's line is the state at the end of frame N; the picture of frame N was made at the
// scroll row and helicopter level the line of frame N - 1 ends with.
const std::string& lineOf(int frame) {
  return flight().run.trace.at(static_cast<size_t>(frame - 1));
}

struct Shots {
  std::vector<uint32_t> plain, boxes;
  uint32_t at(int x, int y) const {
    if (x < 0 || x >= 320 || y < 0 || y >= 200) return 0xFFFFFFFF;  // off the screen
    return boxes[static_cast<size_t>(y * 320 + x)];
  }
};

Shots shotsOf(int frame) {
  const std::string n = std::to_string(frame);
  return {pixelsOf(flight().dir + "/plain" + n + ".png"),
          pixelsOf(flight().dir + "/boxes" + n + ".png")};
}

// The corners of a box that are on the screen have its colour.
void expectCorners(const Shots& s, long l, long t, long r, long b, uint32_t colour,
                   const char* what) {
  int seen = 0;
  for (long x : {l, r})
    for (long y : {t, b}) {
      if (x < 0 || x >= 320 || y < 0 || y >= 200) continue;
      ++seen;
      EXPECT_EQ(s.at(static_cast<int>(x), static_cast<int>(y)), colour)
          << what << " corner " << x << "," << y;
    }
  EXPECT_GT(seen, 0) << what << " is on the screen";
}

TEST(HitBoxFlight, OnlyTheViewsColoursAreAddedAndTheGameIsUnchanged) {
  const std::set<uint32_t> drawn = {
      colours::kHeli,          colours::kMuzzle,          colours::kEnemySameLevel,
      colours::kEnemyGunLevel, colours::kEnemyOther,      colours::kLauncher,
      colours::kTarget,        colours::kTargetDestroyed, colours::kHazard,
      colours::kTestPoint,     colours::kImpact,          colours::kRocket};
  for (int frame : {kHitFrame, kNearFrame}) {
    const Shots s = shotsOf(frame);
    ASSERT_EQ(s.plain.size(), s.boxes.size());
    int changed = 0;
    for (size_t n = 0; n < s.plain.size(); ++n) {
      if (s.plain[n] == s.boxes[n]) continue;
      ++changed;
      EXPECT_TRUE(drawn.contains(s.boxes[n])) << frame << ": pixel " << n;
    }
    EXPECT_GT(changed, 100) << frame;
  }
  // The same flight without the view: the same trace, the same plain picture.
  const std::string dir = test::tempDir("hit_box_flight_plain");
  test::RunOptions o;
  o.script = test::readFile(std::string(ZX_TESTS_DIR) + "/replays/weapons_on_targets.script");
  o.screenshots = {std::to_string(kHitFrame) + ":" + dir + "/plain.png"};
  const test::RunResult alone = test::runGame(o);
  EXPECT_EQ(alone.trace, flight().run.trace);
  EXPECT_EQ(test::readFile(dir + "/plain.png"),
            test::readFile(flight().dir + "/plain" + std::to_string(kHitFrame) + ".png"));
}

TEST(HitBoxFlight, TheHelicopterAndItsMuzzleAreWhereTheTraceSays) {
  for (int frame : {kHitFrame, kNearFrame}) {
    const Shots s = shotsOf(frame);
    const std::string& t = lineOf(frame);
    const long l = field(t, "heliLeft"), top = field(t, "heliTop");
    const long r = field(t, "heliRight"), b = field(t, "heliBottom");
    expectCorners(s, l, top, r, b, colours::kHeli, "helicopter");
    EXPECT_NE(s.at(static_cast<int>(l + 1), static_cast<int>(top + 1)), colours::kHeli)
        << "inside the edges nothing is drawn";
    const long muzzle = field(t, "gunOrigin");
    EXPECT_EQ(s.at(static_cast<int>(muzzle % 320), static_cast<int>(muzzle / 320)),
              colours::kMuzzle);
  }
}

TEST(HitBoxFlight, TheTargetHitIsMarkedDestroyedAtTheScrollRowWithTheImpactInside) {
  const Shots s = shotsOf(kHitFrame);
  const std::string& t = lineOf(kHitFrame);
  ASSERT_EQ(field(t, "anyTargetDestroyed"), 1);
  ASSERT_EQ(field(lineOf(kHitFrame - 1), "anyTargetDestroyed"), 0) << "the hit is this frame's";
  const long k = field(t, "lastTargetHit");
  const long row = field(lineOf(kHitFrame - 1), "scrollRow");
  const ZoneTarget& z = flight().targets.at(static_cast<size_t>(k));
  const long top = static_cast<long>(z.top) - row, bottom = static_cast<long>(z.bottom) - row;
  expectCorners(s, z.left, top, z.right, bottom, colours::kTargetDestroyed, "target hit");
  // Another target in view that was not hit keeps the plain colour.
  for (int n = 1; n <= kZoneTargetCount; ++n) {
    if (n == k) continue;
    const ZoneTarget& o = flight().targets.at(static_cast<size_t>(n));
    const long ot = static_cast<long>(o.top) - row;
    if (o.left == 0 && o.right == 0) continue;
    if (ot < 0 || ot >= 200 || o.left >= 320) continue;
    EXPECT_NE(s.at(o.left, static_cast<int>(ot)), colours::kTargetDestroyed) << "target " << n;
  }
}

// The centre of the impact's plus: the one impact pixel with impact pixels on its four sides.
std::vector<std::pair<int, int>> impactsIn(const Shots& s) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (s.at(x, y) == colours::kImpact && s.at(x - 1, y) == colours::kImpact &&
          s.at(x + 1, y) == colours::kImpact && s.at(x, y - 1) == colours::kImpact &&
          s.at(x, y + 1) == colours::kImpact)
        out.emplace_back(x, y);
  return out;
}

// The hit frame's impact lies below the screen (with the target's lower part); a missed bomb's
// impact on the screen lies inside no target's box at the frame's scroll row.
TEST(HitBoxFlight, AnImpactThatHitNothingLiesInNoTargetsBox) {
  EXPECT_TRUE(impactsIn(shotsOf(kHitFrame)).empty());
  const Shots s = shotsOf(kMissFrame);
  const std::string& t = lineOf(kMissFrame);
  EXPECT_EQ(field(t, "missileStep"), 1) << "the projectile ended in this frame";
  EXPECT_EQ(field(t, "anyTargetDestroyed"), 0);
  const auto impacts = impactsIn(s);
  ASSERT_EQ(impacts.size(), 1u);
  const auto [x, y] = impacts[0];
  const long row = field(lineOf(kMissFrame - 1), "scrollRow");
  for (int n = 1; n <= kZoneTargetCount; ++n) {
    const ZoneTarget& z = flight().targets.at(static_cast<size_t>(n));
    const long top = static_cast<long>(z.top) - row, bottom = static_cast<long>(z.bottom) - row;
    EXPECT_FALSE(z.left < x && x < z.right && top < y && y < bottom) << "target " << n;
  }
}

TEST(HitBoxFlight, TheLauncherAndTheEnemyAreWhereTheTraceSaysWithTheirDepth) {
  for (int frame : {kHitFrame, kNearFrame}) {
    const Shots s = shotsOf(frame);
    const std::string& t = lineOf(frame);
    expectCorners(s, field(t, "launcherLeft"), field(t, "launcherTop"), field(t, "launcherRight"),
                  field(t, "launcherBottom"), colours::kLauncher, "launcher");
  }
  const Shots s = shotsOf(kNearFrame);
  const std::string& t = lineOf(kNearFrame);
  const auto offset = static_cast<int16_t>(field(t, "enemyOffset"));
  const long ey = offset / 320, ex = offset % 320;
  const long depth = field(t, "enemyDepth") + field(t, "enemyDepthBias");
  const long heliScale = field(lineOf(kNearFrame - 1), "heliScale");
  const uint32_t colour = depth == heliScale - 4 ? colours::kEnemySameLevel
                          : heliScale - 6 < depth && depth < heliScale - 2 ? colours::kEnemyGunLevel
                                                                           : colours::kEnemyOther;
  expectCorners(s, ex, ey, ex + field(t, "enemyCols"), ey + field(t, "enemyRows"), colour, "enemy");
}

}  // namespace
}  // namespace zx
