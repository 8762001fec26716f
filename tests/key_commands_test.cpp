// The in-game key commands: weapons and scroll speed, keypad steering through the mouse driver,
// the help key and Esc; and, end to end, the held keys over many frames.
#include "sortie/key_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "support/game_run.h"
#include "support/mini_data.h"
#include "support/object_rig.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLetter = 1;
constexpr size_t kKeypad = 2;

class KeyCommands : public ::testing::Test {
 protected:
  // A flight in progress: the handler installed, the mouse driver at the steering position.
  Sortie& start(const std::vector<std::string>& onWait = {}) {
    rig_ = std::make_unique<test::ObjectRig>("keys", test::onWaitScript(onWait));
    rig_->miniData();
    rig_->machine.mouse().setXRange(-20000, 20000);
    rig_->machine.mouse().setYRange(-20000, 20000);
    rig_->game.keyboard.install();
    return rig_->so;
  }
  KeyStateTable& keys() { return rig_->game.keyboard.keys(); }

  std::unique_ptr<test::ObjectRig> rig_;
};

// The fields the weapon and speed commands may change.
struct WeaponFields {
  int16_t scrollSpeed = 1;
  uint8_t rocketsLive = 0, rocketStep = 4;
  uint8_t missileLive = 0, bombMode = 0, missileStep = 1;
  int16_t missileNegX = 32000, missileNegY = 32000;
  bool operator==(const WeaponFields&) const = default;
};

std::string describe(const WeaponFields& w) {
  std::ostringstream out;
  out << "speed " << w.scrollSpeed << " rockets " << int(w.rocketsLive) << "/" << int(w.rocketStep)
      << " missile " << int(w.missileLive) << " bomb " << int(w.bombMode) << " step "
      << int(w.missileStep) << " at " << w.missileNegX << "," << w.missileNegY;
  return out.str();
}

WeaponFields weaponsOf(const Sortie& so) {
  return {so.scrollSpeed,         so.weapons.rocketsLive, so.weapons.rocketStep,
          so.weapons.missileLive, so.weapons.bombMode,    so.weapons.missileStep,
          so.weapons.missileNegX, so.weapons.missileNegY};
}

struct WeaponCase {
  const char* what;
  std::function<void(KeyStateTable&)> hold;
  WeaponFields before;
  WeaponFields after;
};

class WeaponKeys : public KeyCommands, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponKeys, RunsTheCommandsOfTheHeldKeys) {
  const WeaponCase& c = GetParam();
  Sortie& so = start();
  so.helicopter.negX = -100;
  so.helicopter.negY = -90;
  so.scrollSpeed = c.before.scrollSpeed;
  so.weapons.rocketsLive = c.before.rocketsLive;
  so.weapons.rocketStep = c.before.rocketStep;
  so.weapons.missileLive = c.before.missileLive;
  so.weapons.bombMode = c.before.bombMode;
  so.weapons.missileStep = c.before.missileStep;
  so.weapons.missileNegX = c.before.missileNegX;
  so.weapons.missileNegY = c.before.missileNegY;
  c.hold(keys());
  RunKeyCommands(so);
  EXPECT_EQ(describe(weaponsOf(so)), describe(c.after));
}

using T = KeyStateTable;
const WeaponCase kWeaponCases[] = {
    {"EnterLaunchesRockets", [](T& k) { k.enterKey = 1; }, {}, {.rocketsLive = 1}},
    {"SpaceDropsABomb",
     [](T& k) { k.spaceKey = 1; },
     {},
     {.missileLive = 1, .bombMode = 1, .missileNegX = -100, .missileNegY = -90}},
    {"KeypadOneFiresAMissile",
     [](T& k) { k.directionKeys[1][kKeypad] = 1; },
     {},
     {.missileLive = 1, .missileNegX = -100, .missileNegY = -90}},
    {"MissileLeavesBombModeAsItWas",
     [](T& k) { k.directionKeys[1][kKeypad] = 1; },
     {.bombMode = 1},
     {.missileLive = 1, .bombMode = 1, .missileNegX = -100, .missileNegY = -90}},
    {"SpaceWithKeypadOneIsABomb",
     [](T& k) { k.spaceKey = 1, k.directionKeys[1][kKeypad] = 1; },
     {},
     {.missileLive = 1, .bombMode = 1, .missileNegX = -100, .missileNegY = -90}},
    {"LaunchesKeepTheRunningSteps",
     [](T& k) { k.enterKey = 1, k.directionKeys[1][kKeypad] = 1; },
     {.rocketsLive = 1, .rocketStep = 9, .missileLive = 1, .missileStep = 7},
     {.rocketsLive = 1,
      .rocketStep = 9,
      .missileLive = 1,
      .missileStep = 7,
      .missileNegX = -100,
      .missileNegY = -90}},
    {"PlusRaisesByOne", [](T& k) { k.plusKey = 1; }, {.scrollSpeed = 99}, {.scrollSpeed = 100}},
    {"PlusStopsAtHundred", [](T& k) { k.plusKey = 1; }, {.scrollSpeed = 100}, {.scrollSpeed = 100}},
    {"MinusLowersByTwo", [](T& k) { k.minusKey = 1; }, {.scrollSpeed = 1}, {.scrollSpeed = -1}},
    {"MinusStopsAtMinusTen",
     [](T& k) { k.minusKey = 1; },
     {.scrollSpeed = -9},
     {.scrollSpeed = -10}},
    {"PlusThenMinus",
     [](T& k) { k.plusKey = k.minusKey = 1; },
     {.scrollSpeed = -10},
     {.scrollSpeed = -10}},
    {"LettersHaveNoCommand",
     [](T& k) {
       k.lastKey = 'D';
       k.directionKeys[6][kLetter] = k.directionKeys[1][kLetter] = 1;
       k.keyGrid[2][2] = k.keyGrid[3][0] = 1;
     },
     {},
     {}},
};

std::string weaponCaseName(const ::testing::TestParamInfo<WeaponCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Keys, WeaponKeys, ::testing::ValuesIn(kWeaponCases), weaponCaseName);

struct SteerCase {
  const char* what;
  size_t direction;
  int16_t mouseX, mouseY;  // before
  int16_t wantX, wantY;    // after
  int16_t driverX, driverY;
};

class SteeringKeys : public KeyCommands, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringKeys, MoveTheSteeringPositionAndTheMouseDriver) {
  const SteerCase& c = GetParam();
  Sortie& so = start();
  Game& g = so.game;
  g.mouseX = c.mouseX;
  g.mouseY = c.mouseY;
  so.helicopter.negX = static_cast<int16_t>(-c.mouseX);
  so.helicopter.negY = static_cast<int16_t>(-c.mouseY);
  keys().directionKeys[c.direction][kKeypad] = 1;
  RunKeyCommands(so);
  EXPECT_EQ(g.mouseX, c.wantX);
  EXPECT_EQ(g.mouseY, c.wantY);
  EXPECT_EQ(so.helicopter.negX, -c.wantX);
  EXPECT_EQ(so.helicopter.negY, -c.wantY);
  // The driver gets eight times each half (x) and quarter (y), minus one.
  EXPECT_EQ(rig_->machine.mouse().x(), c.driverX);
  EXPECT_EQ(rig_->machine.mouse().y(), c.driverY);
}

const SteerCase kSteerCases[] = {
    {"KeypadSixRight", 6, 99, 99, 109, 99, 431, 191},
    {"KeypadFourLeft", 4, 99, 99, 89, 99, 351, 191},
    {"KeypadTwoDown", 2, 99, 99, 99, 109, 391, 215},
    {"KeypadEightUp", 8, 99, 99, 99, 89, 391, 175},
    // Signed division truncates towards zero: -5 / 2 is -2, -17 / 4 is -4.
    {"RightFromTheLeftEdge", 6, -15, 99, -5, 99, -17, 191},
    {"UpPastTheTop", 8, 50, -7, 50, -17, 199, -33},
};

std::string steerCaseName(const ::testing::TestParamInfo<SteerCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Keypad, SteeringKeys, ::testing::ValuesIn(kSteerCases), steerCaseName);

TEST_F(KeyCommands, KeypadFiveShowsHelpWithTheHandlerRemovedAndKeepsItsFlag) {
  // The key that ends the help reaches the console only if the handler was removed.
  Sortie& so = start({"key A"});
  keys().directionKeys[5][kKeypad] = 1;
  RunKeyCommands(so);
  EXPECT_EQ(rig_->machine.video().bytes[100 * 320 + 160], 30);  // HELP1.VCX of the mini data
  EXPECT_FALSE(so.game.keyboard.handlerRemoved());
  EXPECT_TRUE(rig_->machine.pointerCaptured());
  EXPECT_EQ(keys().directionKeys[5][kKeypad], 1);
  EXPECT_EQ(keys().keyGrid[2][0], 0);
}

TEST_F(KeyCommands, EscapeThenPlayOnClearsTheEscapeFlag) {
  Sortie& so = start({"key P"});
  keys().escapeKey = 1;
  RunKeyCommands(so);
  EXPECT_EQ(keys().escapeKey, 0);
  EXPECT_EQ(so.game.quitRequested, 0);
  EXPECT_FALSE(so.game.keyboard.handlerRemoved());
}

TEST_F(KeyCommands, EscapeThenQuitKeepsTheFlagAndRunsTheLaterCommands) {
  Sortie& so = start({"key Q"});
  keys().escapeKey = 1;
  keys().enterKey = 1;
  RunKeyCommands(so);
  EXPECT_EQ(keys().escapeKey, 1);
  EXPECT_EQ(so.game.quitRequested, 1);
  EXPECT_TRUE(so.game.keyboard.handlerRemoved());
  EXPECT_EQ(so.weapons.rocketsLive, 1);
}

// --- end to end: the whole program, keys held across frames ---

// The first take-off lasts 48 frames and ends with the title picture waiting for a key; the
// extra answers play on should a hazard bring the helicopter down meanwhile. P stays held (a
// script's keys do not repeat): its code stays in lastKey, so a key held across the loss goes on
// acting as it does on a keyboard that repeats it.
const char* const kTitleAndSpares =
    "on-wait key Space\n"
    "on-wait press P\n"
    "on-wait press P\n"
    "on-wait press P\n";

std::string miniData() {
  if (fs::exists(test::dataDir() + "/tt8.vcx")) return test::dataDir();
  return test::writeMiniData(test::tempDir("keys_run"));
}

test::RunResult run(const std::string& script) {
  test::RunOptions options;
  options.dataDir = miniData();
  options.script = script;
  return test::runGame(options);
}

std::vector<long> fieldByFrame(const test::RunResult& r, const char* field) {
  std::vector<long> v;
  for (const auto& line : r.trace) v.push_back(test::traceField(line, field));
  return v;
}

TEST(KeyCommandsRun, EscapeThenQuitEndsTheGameAtTheEndOfTheFrame) {
  const test::RunResult r =
      run("on-wait key Space\n"  // title
          "on-wait key Q\n"      // menu
          "on-wait key Space\n"  // after the read-me
          "frame 60\n"
          "press Escape\n");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_GE(r.trace.size(), 2u);
  const std::string& last = r.trace.back();
  EXPECT_EQ(test::traceField(last, "frame"), 60);
  EXPECT_EQ(test::traceField(last, "quitRequested"), 1);
  EXPECT_EQ(test::traceField(last, "escapeKey"), 1);
  EXPECT_EQ(test::traceField(r.trace[r.trace.size() - 2], "quitRequested"), 0);
  // The read-me was printed after the game.
  const std::string readMe = test::readFile(miniData() + "/read.me");
  const std::string firstLine = readMe.substr(0, readMe.find_first_of("\r\n"));
  EXPECT_NE(r.console.find(firstLine), std::string::npos);
}

// Runs with `held` pressed at frame 60 and released at `releaseAt`, and returns the values of
// `field` from frame 60 on.
std::vector<long> holdKey(const char* held, int releaseAt, const char* field) {
  std::ostringstream script;
  script << kTitleAndSpares << "frame 60\npress " << held << "\nframe " << releaseAt << "\nrelease "
         << held << "\nframe " << releaseAt + 3 << "\nclose\n";
  const test::RunResult r = run(script.str());
  EXPECT_EQ(r.exitCode, 0);
  std::vector<long> all = fieldByFrame(r, field);
  EXPECT_GE(all.size(), size_t(releaseAt + 2));
  if (all.size() < 60) return {};
  return std::vector<long>(all.begin() + 59, all.end());
}

// The help key in flight, with the key let go while the help shows (as a player's key goes up
// during the wait, not between frames): however the help is dismissed, the flight goes on and the
// help is shown once per press of keypad 5.
struct HelpDismissal {
  const char* what;
  const char* answer;          // the on-wait lines that end the help
  const char* afterward = "";  // timeline lines, three frames after keypad 5
};

class HelpKey : public ::testing::TestWithParam<HelpDismissal> {};

TEST_P(HelpKey, IsShownOncePerPressWhenTheKeyGoesUpDuringTheHelp) {
  const HelpDismissal& c = GetParam();
  std::ostringstream script;
  script << "on-wait key Space\n";  // the title
  for (int at : {60, 80}) {
    script << "frame " << at << "\npress KP5\n"
           << "on-wait release KP5\n"
           << c.answer << "frame " << at + 3 << "\n"
           << c.afterward;
  }
  script << "frame 100\nclose\n";
  int waitsBegun = 0;
  test::RunOptions options;
  options.dataDir = miniData();
  options.script = script.str();
  options.inspect = [&waitsBegun](const Game& g) { waitsBegun = g.machine.inputWaitsBegun(); };
  const test::RunResult r = test::runGame(options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(waitsBegun, 3);  // the title and two helps
  ASSERT_FALSE(r.trace.empty());
  EXPECT_GE(test::traceField(r.trace.back(), "frame"), 99);
  for (const std::string& line : r.trace) {
    const long frame = test::traceField(line, "frame");
    if ((frame > 62 && frame < 80) || frame > 82) {
      EXPECT_EQ(test::traceField(line, "lastKey"), 1) << line;
    }
  }
}

const HelpDismissal kHelpDismissals[] = {
    {"Space", "on-wait key Space\n"},
    {"Escape", "on-wait key Escape\n"},
    {"KeypadFiveAgain", "on-wait key KP5\n"},
    // The click ends the wait as soon as the mouse is read, so the button goes up in flight.
    {"Click", "on-wait buttons left\n", "buttons none\n"},
};

std::string dismissalName(const ::testing::TestParamInfo<HelpDismissal>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Dismissed, HelpKey, ::testing::ValuesIn(kHelpDismissals), dismissalName);

// Keys held or let go during a wait, as the handler finds them when the flight goes on: a key let
// go is up, a key held (all along, or pressed again) is still down, as on the PC.
struct HeldThroughAWait {
  const char* what;
  const char* script;  // after the title; the flight closes at frame 100
  int waits;           // waits for a key after the title: each help, each key the menu read
  long plusFrom70;     // frames from 70 on with plusKey set
};

TEST(KeyCommandsRun, AKeyHeldThroughAWaitStaysHeldAndAKeyLetGoIsUp) {
  const HeldThroughAWait cases[] = {
      // Keypad 5 held: each auto-repeat ends the help and the flight shows it again, until the
      // key goes up and another key ends the last one.
      {"keypad 5 held through the help",
       "frame 60\npress KP5\non-wait press KP5\non-wait press KP5\non-wait release KP5\n"
       "on-wait key Space\n",
       3, 0},
      {"keypad 5 let go during the help",
       "frame 60\npress KP5\non-wait release KP5\non-wait key Space\n", 1, 0},
      // Let go and pressed again to end the help: held when the flight goes on, so the help is
      // shown again.
      {"keypad 5 let go and pressed again",
       "frame 60\npress KP5\non-wait release KP5\non-wait press KP5\non-wait release KP5\n"
       "on-wait key Space\n",
       2, 0},
      // = held through the menu keeps speeding up, also when let go and pressed again there.
      {"= held through the menu",
       "frame 60\npress Equals\nframe 62\npress Escape\non-wait release Escape\non-wait key P\n", 1,
       30},
      {"= let go and pressed again at the menu",
       "frame 60\npress Equals\nframe 62\npress Escape\non-wait release Escape\non-wait release "
       "Equals\n"
       "on-wait press Equals\non-wait key P\n",
       2, 30},
      {"= let go at the menu",
       "frame 60\npress Equals\nframe 62\npress Escape\non-wait release Escape\non-wait release "
       "Equals\non-wait key P\n",
       1, 0},
  };
  for (const HeldThroughAWait& c : cases) {
    SCOPED_TRACE(c.what);
    int waitsBegun = 0;
    test::RunOptions options;
    options.dataDir = miniData();
    options.script = std::string("on-wait key Space\n") + c.script + "frame 100\nclose\n";
    options.inspect = [&waitsBegun](const Game& g) { waitsBegun = g.machine.inputWaitsBegun(); };
    const test::RunResult r = test::runGame(options);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.trace.empty());
    EXPECT_GE(test::traceField(r.trace.back(), "frame"), 99);
    EXPECT_EQ(waitsBegun, 1 + c.waits);
    long plus = 0;
    for (const std::string& line : r.trace)
      if (test::traceField(line, "frame") >= 70) plus += test::traceField(line, "plusKey");
    EXPECT_EQ(plus, c.plusFrom70);
  }
}

TEST(KeyCommandsRun, AKeyLetGoAtTheMenuIsNoLongerHeldWhenTheFlightGoesOn) {
  const test::RunResult r =
      run("on-wait key Space\n"  // the title
          "frame 60\npress Space\n"
          "frame 62\npress Escape\n"
          "on-wait release Space\n"  // let go at the menu
          "on-wait release Escape\n"
          "on-wait key P\n"  // play on
          "frame 90\nclose\n");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_FALSE(r.trace.empty());
  EXPECT_GE(test::traceField(r.trace.back(), "frame"), 89);
  long bombFrames = 0;
  for (const std::string& line : r.trace) {
    const long frame = test::traceField(line, "frame");
    if (frame < 61) continue;
    if (frame > 63) {
      EXPECT_EQ(test::traceField(line, "spaceKey"), 0) << line;
      EXPECT_EQ(test::traceField(line, "escapeKey"), 0) << line;
    }
    bombFrames += test::traceField(line, "spaceKey");
  }
  EXPECT_GE(bombFrames, 1);  // Space was held before the menu
}

TEST(KeyCommandsRun, HeldMinusLowersTheSpeedByTwoPerFrameToMinusTen) {
  const std::vector<long> speeds = holdKey("Minus", 70, "scrollSpeed");
  ASSERT_GE(speeds.size(), 13u);
  const std::vector<long> want = {-1, -3, -5, -7, -9, -10, -10, -10, -10, -10, -10, -10, -10};
  EXPECT_EQ(std::vector<long>(speeds.begin(), speeds.begin() + 13), want);
}

TEST(KeyCommandsRun, HeldEqualsRaisesTheSpeedByOnePerFrameToHundred) {
  const std::vector<long> speeds = holdKey("Equals", 170, "scrollSpeed");
  ASSERT_GE(speeds.size(), 110u);
  for (size_t n = 0; n < 110; ++n) EXPECT_EQ(speeds[n], std::min<long>(2 + n, 100)) << n;
}

TEST(KeyCommandsRun, SpaceWithKeypadOneInOneFrameGivesABomb) {
  const test::RunResult r =
      run(std::string(kTitleAndSpares) +
          "frame 60\npress Space\npress KP1\nframe 61\nrelease Space\nrelease KP1\n"
          "frame 63\nclose\n");
  const auto live = fieldByFrame(r, "missileLive");
  ASSERT_GE(live.size(), 60u);
  EXPECT_EQ(live[58], 0);
  const std::string& launch = r.trace[59];
  EXPECT_EQ(test::traceField(launch, "missileLive"), 1);
  EXPECT_EQ(test::traceField(launch, "bombMode"), 1);
  EXPECT_EQ(test::traceField(launch, "missileNegX"), test::traceField(launch, "heliNegX"));
  EXPECT_EQ(test::traceField(launch, "missileNegY"), test::traceField(launch, "heliNegY"));
}

struct HeldSteer {
  const char* key;
  const char* field;
  long first;  // the read position 99 moved by the key in its first frame
  long step;   // per frame afterwards, through the driver's rounding
};

class HeldSteering : public ::testing::TestWithParam<HeldSteer> {};

TEST_P(HeldSteering, MovesEightOneWayAndTwelveTheOther) {
  const HeldSteer& c = GetParam();
  const std::vector<long> v = holdKey(c.key, 66, c.field);
  ASSERT_GE(v.size(), 6u);
  EXPECT_EQ(v[0], c.first);
  for (size_t n = 1; n < 6; ++n) EXPECT_EQ(v[n] - v[n - 1], c.step) << n;
}

const HeldSteer kHeldSteers[] = {
    {"KP2", "mouseY", 109, 8},
    {"KP8", "mouseY", 89, -12},
    {"KP6", "mouseX", 109, 8},
    {"KP4", "mouseX", 89, -12},
};

std::string heldSteerName(const ::testing::TestParamInfo<HeldSteer>& p) {
  return p.param.key;
}

INSTANTIATE_TEST_SUITE_P(Keypad, HeldSteering, ::testing::ValuesIn(kHeldSteers), heldSteerName);

}  // namespace
}  // namespace zx
