// The hit-box view: the drawing itself (edges on the bounds, clipping, the marks of each kind),
// and a scripted flight whose --screenshot-overlay pictures show the boxes where the trace's fields
// put them: a ground target hit by a missile, a missed bomb, an enemy near the helicopter, the
// launcher in view.
#include "host/hit_box_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/hit_marks.h"
#include "game/sortie.h"
#include "objects/hazards.h"
#include "platform/png_io.h"
#include "support/game_run.h"
#include "support/object_rig.h"

namespace zx {
namespace {

namespace colours = hit_colours;

struct Picture {
  int w = 320, h = 200;
  std::vector<uint32_t> px = std::vector<uint32_t>(320 * 200, 0x123456);
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

TEST(HitBoxDrawing, EdgesLieOnTheBoundsAndAreClippedToTheScreen) {
  HitMarks b;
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
  host::drawHitBoxes(hitShapes(b), p.px.data(), p.w, p.h);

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
  host::drawHitBoxes(hitShapes(b), stale.px.data(), stale.w, stale.h);
  EXPECT_EQ(stale.at(10, 10), colours::kNotDrawn);
  EXPECT_EQ(stale.at(230, 20), colours::kNotDrawn);

  Picture untouched;
  b.valid = false;
  host::drawHitBoxes(hitShapes(b), untouched.px.data(), untouched.w, untouched.h);
  EXPECT_EQ(untouched.px, Picture().px) << "stale boxes are not drawn";
}

// A box is its outline and nothing else: all four edges on the bounds (the right and bottom ones
// too, not a column or row inside), whichever way round its corners are given.
TEST(HitBoxDrawing, ABoxIsExactlyItsOutline) {
  struct Case {
    const char* what;
    platform::HitRect given;
    platform::HitRect outline;  // left <= right, top <= bottom
  };
  const Case cases[] = {
      {"launcher", {10, 10, 20, 30}, {10, 10, 20, 30}},
      {"corners swapped", {230, 50, 200, 20}, {200, 20, 230, 50}},
      {"one column wide", {40, 5, 41, 9}, {40, 5, 41, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitMarks b;
    b.valid = true;
    b.heli = {-100, -100, -100, -100};  // off the screen
    b.muzzle = {-100, -100};
    b.launcherDrawn = true;
    b.launcher = c.given;
    Picture p;
    host::drawHitBoxes(hitShapes(b), p.px.data(), p.w, p.h);
    const platform::HitRect& o = c.outline;
    int wrong = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const bool across = (y == o.top || y == o.bottom) && x >= o.left && x <= o.right;
        const bool down = (x == o.left || x == o.right) && y >= o.top && y <= o.bottom;
        const uint32_t want = across || down ? colours::kLauncher : 0x123456;
        if (p.at(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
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
         so.weapons.missileNegX = -150;
         so.weapons.missileNegY = -100;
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

// The flight of these tests (tests/hit_box_flight.script) and the frames of it they look at,
// found in the trace of a run without screenshots by what happens in them.
struct Frames {
  int hit = 0;              // a missile or bomb hits a ground target, with the launcher drawn
  int near = 0;             // an enemy drawn close by the helicopter, with the launcher drawn
  std::vector<int> misses;  // a missile or bomb ended on no target
};

struct Flight {
  test::RunResult alone;  // the run without screenshots
  Frames frames;
  test::RunResult run;  // the same run with the screenshots of the frames
  std::array<ZoneTarget, kZoneTargetCount + 1> targets{};
  std::string dir;
};

std::string flightScript() {
  return test::readFile(std::string(ZX_TESTS_DIR) + "/hit_box_flight.script");
}

struct Box {
  long l, t, r, b;
};
Box launcherIn(const std::string& line) {
  return {field(line, "launcherLeft"), field(line, "launcherTop"), field(line, "launcherRight"),
          field(line, "launcherBottom")};
}
Box heliIn(const std::string& line) {
  return {field(line, "heliLeft"), field(line, "heliTop"), field(line, "heliRight"),
          field(line, "heliBottom")};
}
// The box the gun and the rockets test: enemyOffset read signed.
Box enemyIn(const std::string& line) {
  const auto offset = static_cast<int16_t>(field(line, "enemyOffset"));
  const long y = offset / 320, x = offset % 320;
  return {x, y, x + field(line, "enemyCols"), y + field(line, "enemyRows")};
}
bool same(const Box& a, const Box& b) {
  return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
}
bool onOutline(long x, long y, const Box& o) {
  return ((x == o.l || x == o.r) && o.t <= y && y <= o.b) ||
         ((y == o.t || y == o.b) && o.l <= x && x <= o.r);
}
bool aCornerOn(const Box& a, const Box& o) {
  for (long x : {a.l, a.r})
    for (long y : {a.t, a.b})
      if (onOutline(x, y, o)) return true;
  return false;
}
// How far apart two boxes are (0: they touch or overlap).
long gapBetween(const Box& a, const Box& b) {
  return std::max({b.l - a.r, a.l - b.r, b.t - a.b, a.t - b.b, 0L});
}

Frames framesOf(const std::vector<std::string>& trace) {
  auto line = [&trace](int n) -> const std::string& {
    return trace.at(static_cast<size_t>(n - 1));
  };
  auto flying = [&](int n) {
    for (int m : {n - 1, n})
      if (field(line(m), "heliLost") != 0 || field(line(m), "blastSequence") != 0) return false;
    return true;
  };
  // The launcher's fields are written only by its drawing, and it moves with launcherTravel in
  // every frame: a new box is a drawing of this frame. So is a new enemyAnchor (it moves with
  // frameCounter) for an enemy.
  auto launcherDrawn = [&](int n) {
    const Box b = launcherIn(line(n));
    return !same(b, {0, 0, 0, 0}) && !same(b, launcherIn(line(n - 1)));
  };
  auto enemyDrawn = [&](int n) {
    return field(line(n), "enemyAnchor") != field(line(n - 1), "enemyAnchor");
  };
  constexpr long kNearGap = 12;
  Frames f;
  long nearest = kNearGap + 1;
  const int last = static_cast<int>(trace.size());
  for (int n = 2; n <= last; ++n) {
    if (!flying(n)) continue;
    const std::string& t = line(n);
    const std::string& before = line(n - 1);
    if (f.hit == 0 && field(t, "anyTargetDestroyed") == 1 &&
        field(before, "anyTargetDestroyed") == 0 && launcherDrawn(n))
      f.hit = n;
    if (field(before, "missileLive") == 1 && field(before, "missileStep") > 1 &&
        field(t, "missileStep") == 1 && field(t, "anyTargetDestroyed") == 0)
      f.misses.push_back(n);
    if (launcherDrawn(n) && enemyDrawn(n)) {
      // Close by, with no corner of the enemy's box hidden under the helicopter's edges and
      // none of the launcher's under either.
      const Box e = enemyIn(t), h = heliIn(t), l = launcherIn(t);
      const long gap = gapBetween(e, h);
      if (gap < nearest && !aCornerOn(e, h) && !aCornerOn(l, h) && !aCornerOn(l, e)) {
        nearest = gap;
        f.near = n;
      }
    }
  }
  return f;
}

const Flight& flight() {
  static const Flight f = [] {
    Flight out;
    out.dir = test::tempDir("hit_box_flight");
    test::RunOptions o;
    o.script = flightScript();
    out.alone = test::runGame(o);
    out.frames = framesOf(out.alone.trace);
    std::vector<int> shots = out.frames.misses;
    for (int frame : {out.frames.hit, out.frames.near})
      if (frame != 0) shots.push_back(frame);
    for (int frame : shots) {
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

// The frames the tests need; a flight that no longer has them fails here rather than passing.
int hitFrame() {
  const int n = flight().frames.hit;
  EXPECT_NE(n, 0) << "the flight has no frame where a ground target is hit with the launcher drawn";
  return n;
}
int nearFrame() {
  const int n = flight().frames.near;
  EXPECT_NE(n, 0) << "the flight has no frame where an enemy passes close by the helicopter with "
                     "the launcher drawn";
  return n;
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

TEST(HitBoxFlight, TheFramesAreFoundInTheTraceOfARunWithoutScreenshots) {
  EXPECT_EQ(flight().alone.trace, flight().run.trace) << "the screenshots change nothing";
  hitFrame();
  nearFrame();
  EXPECT_FALSE(flight().frames.misses.empty()) << "the flight has no missile or bomb that missed";
}

TEST(HitBoxFlight, OnlyTheViewsColoursAreAddedAndTheGameIsUnchanged) {
  const std::set<uint32_t> drawn = {
      colours::kHeli,          colours::kMuzzle,          colours::kEnemySameLevel,
      colours::kEnemyGunLevel, colours::kEnemyOther,      colours::kLauncher,
      colours::kTarget,        colours::kTargetDestroyed, colours::kHazard,
      colours::kTestPoint,     colours::kImpact,          colours::kRocket};
  const int hit = hitFrame(), near = nearFrame();
  ASSERT_TRUE(hit != 0 && near != 0);
  for (int frame : {hit, near}) {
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
  o.script = flightScript();
  o.screenshots = {std::to_string(hit) + ":" + dir + "/plain.png"};
  const test::RunResult alone = test::runGame(o);
  EXPECT_EQ(alone.trace, flight().run.trace);
  EXPECT_EQ(test::readFile(dir + "/plain.png"),
            test::readFile(flight().dir + "/plain" + std::to_string(hit) + ".png"));
}

TEST(HitBoxFlight, TheHelicopterAndItsMuzzleAreWhereTheTraceSays) {
  const int hit = hitFrame(), near = nearFrame();
  ASSERT_TRUE(hit != 0 && near != 0);
  for (int frame : {hit, near}) {
    SCOPED_TRACE(frame);
    const Shots s = shotsOf(frame);
    const std::string& t = lineOf(frame);
    const Box h = heliIn(t);
    expectCorners(s, h.l, h.t, h.r, h.b, colours::kHeli, "helicopter");
    EXPECT_NE(s.at(static_cast<int>(h.l + 1), static_cast<int>(h.t + 1)), colours::kHeli)
        << "inside the edges nothing is drawn";
    const long muzzle = field(t, "gunOrigin");
    EXPECT_EQ(s.at(static_cast<int>(muzzle % 320), static_cast<int>(muzzle / 320)),
              colours::kMuzzle);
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

TEST(HitBoxFlight, TheTargetHitIsMarkedDestroyedAtTheScrollRowWithTheImpactInside) {
  const int hit = hitFrame();
  ASSERT_NE(hit, 0);
  const Shots s = shotsOf(hit);
  const std::string& t = lineOf(hit);
  ASSERT_EQ(field(t, "anyTargetDestroyed"), 1);
  ASSERT_EQ(field(lineOf(hit - 1), "anyTargetDestroyed"), 0) << "the hit is this frame's";
  const long k = field(t, "lastTargetHit");
  const long row = field(lineOf(hit - 1), "scrollRow");
  const ZoneTarget& z = flight().targets.at(static_cast<size_t>(k));
  const long top = static_cast<long>(z.top) - row, bottom = static_cast<long>(z.bottom) - row;
  expectCorners(s, z.left, top, z.right, bottom, colours::kTargetDestroyed, "target hit");
  // The impact that hit it lies strictly inside its box.
  const auto impacts = impactsIn(s);
  ASSERT_EQ(impacts.size(), 1u) << "the impact of the hit is on the screen";
  const auto [x, y] = impacts[0];
  EXPECT_TRUE(z.left < x && x < z.right && top < y && y < bottom) << x << "," << y;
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

// A missile's or bomb's impact on the screen that hit nothing lies inside no target's box at the
// frame's scroll row.
TEST(HitBoxFlight, AnImpactThatHitNothingLiesInNoTargetsBox) {
  int onTheScreen = 0;
  for (int miss : flight().frames.misses) {
    SCOPED_TRACE(miss);
    const Shots s = shotsOf(miss);
    EXPECT_EQ(field(lineOf(miss), "missileStep"), 1) << "the projectile ended in this frame";
    EXPECT_EQ(field(lineOf(miss), "anyTargetDestroyed"), 0);
    const auto impacts = impactsIn(s);
    ASSERT_LE(impacts.size(), 1u);
    if (impacts.empty()) continue;  // it ended below the screen
    ++onTheScreen;
    const auto [x, y] = impacts[0];
    const long row = field(lineOf(miss - 1), "scrollRow");
    for (int n = 1; n <= kZoneTargetCount; ++n) {
      const ZoneTarget& z = flight().targets.at(static_cast<size_t>(n));
      const long top = static_cast<long>(z.top) - row, bottom = static_cast<long>(z.bottom) - row;
      EXPECT_FALSE(z.left < x && x < z.right && top < y && y < bottom) << "target " << n;
    }
  }
  EXPECT_GT(onTheScreen, 0) << "the flight has a missed impact on the screen";
}

TEST(HitBoxFlight, TheLauncherAndTheEnemyAreWhereTheTraceSaysWithTheirDepth) {
  const int hit = hitFrame(), near = nearFrame();
  ASSERT_TRUE(hit != 0 && near != 0);
  for (int frame : {hit, near}) {
    SCOPED_TRACE(frame);
    const Shots s = shotsOf(frame);
    const Box l = launcherIn(lineOf(frame));
    expectCorners(s, l.l, l.t, l.r, l.b, colours::kLauncher, "launcher");
  }
  const Shots s = shotsOf(near);
  const std::string& t = lineOf(near);
  const long depth = field(t, "enemyDepth") + field(t, "enemyDepthBias");
  const long heliScale = field(lineOf(near - 1), "heliScale");
  const uint32_t colour = depth == heliScale - 4 ? colours::kEnemySameLevel
                          : heliScale - 6 < depth && depth < heliScale - 2 ? colours::kEnemyGunLevel
                                                                           : colours::kEnemyOther;
  const Box e = enemyIn(t);
  expectCorners(s, e.l, e.t, e.r, e.b, colour, "enemy");
}

}  // namespace
}  // namespace zx
