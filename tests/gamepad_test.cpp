// The game controller's mapping: stick to pointer motion, buttons to PC keys and mouse buttons.
// Pure logic; no controller or display is needed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/input/gamepad.h"
#include "platform/real_clock.h"

namespace zx::host {
namespace {

using platform::kPitHz;

TEST(GamepadBindings, EveryKeyNameIsAPcKey) {
  for (const PadBinding& b : padBindings()) {
    for (std::string_view name : {b.flying, b.waiting, b.chordKey}) {
      if (!name.empty()) {
        EXPECT_NE(platform::findPcKey(name), nullptr) << name;
      }
    }
  }
}

TEST(StickDeflection, DeadZoneThenLinearToFull) {
  struct Case {
    int16_t x, y;
    double wantX, wantY;
  } cases[] = {
      {0, 0, 0.0, 0.0},
      {7000, 0, 0.0, 0.0},     // inside the dead zone
      {5000, 5000, 0.0, 0.0},  // inside it diagonally too (the zone is round)
      {32767, 0, 1.0, 0.0},
      {-32768, 0, -1.0, 0.0},  // the far end of the range is full, not more
      {0, 32767, 0.0, 1.0},    // down is positive, as the mouse moves
      {0, -32767, 0.0, -1.0},
      // Half way between the dead zone's edge and full travel is half speed.
      {static_cast<int16_t>(32767 * (0.24 + 0.76 / 2)), 0, 0.5, 0.0},
      // A square stick's corner is full speed along the diagonal, not more.
      {32767, 32767, std::sqrt(0.5), std::sqrt(0.5)},
  };
  for (const Case& c : cases) {
    const StickDeflection d = stickDeflection(c.x, c.y);
    EXPECT_NEAR(d.x, c.wantX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(d.y, c.wantY, 1e-3) << c.x << "," << c.y;
  }
}

TEST(StickDeflection, SpeedRisesFromZeroAtTheDeadZonesEdge) {
  const int16_t edge = static_cast<int16_t>(32767 * kStickDeadZone) + 2;
  const StickDeflection d = stickDeflection(edge, 0);
  EXPECT_GT(d.x, 0.0);
  EXPECT_LT(d.x, 0.001);
}

TEST(StickMotion, FullDeflectionIsSixScreenPixelsPerFrame) {
  StickMotion motion;
  int32_t dx = 0, dy = 0;
  // Thirty frames of 1/30 s (each a whole number of ticks) add up to 30 frames' worth.
  int32_t sumX = 0, sumY = 0;
  for (uint64_t frame = 0; frame < 30; ++frame) {
    const uint64_t start = kPitHz * frame / 30;
    const uint64_t end = kPitHz * (frame + 1) / 30;
    motion.advance({1.0, 1.0}, end - start, dx, dy);
    EXPECT_NEAR(dx, 24, 1);
    EXPECT_NEAR(dy, 12, 1);
    sumX += dx;
    sumY += dy;
  }
  EXPECT_EQ(sumX, 30 * 24);
  EXPECT_EQ(sumY, 30 * 12);
  motion.advance({-1.0, -1.0}, kPitHz, dx, dy);
  EXPECT_EQ(dx, -720);
  EXPECT_EQ(dy, -360);
}

TEST(StickMotion, SlowSteeringAddsUpThroughTheCarriedFractions) {
  StickMotion motion;
  int32_t sumX = 0, sumY = 0;
  // One hundredth of full speed for one second in 1,000 pumps: each far below one unit.
  for (int i = 0; i < 1000; ++i) {
    int32_t dx = 0, dy = 0;
    motion.advance({0.01, -0.01}, kPitHz / 1000, dx, dy);
    EXPECT_LE(std::abs(dx), 1);
    sumX += dx;
    sumY += dy;
  }
  EXPECT_NEAR(sumX, 7, 1);   // 7.2 units
  EXPECT_NEAR(sumY, -3, 1);  // -3.6 units
}

TEST(StickMotion, ACentredStickDropsTheCarry) {
  StickMotion motion;
  int32_t dx = 0, dy = 0;
  motion.advance({0.9, 0.0}, kPitHz / 1000, dx, dy);  // 0.65 units carried
  EXPECT_EQ(dx, 0);
  motion.advance({}, kPitHz, dx, dy);
  EXPECT_EQ(dx, 0);
  motion.advance({0.9, 0.0}, kPitHz / 1000, dx, dy);  // 0.65 again, not 1.3
  EXPECT_EQ(dx, 0);
}

TEST(Trigger, HeldFromHalfWayUntilBelowAQuarter) {
  struct Case {
    int16_t raw;
    bool wasHeld, want;
  } cases[] = {
      {0, false, false},   {16383, false, false}, {16384, false, true}, {32767, false, true},
      {16383, true, true}, {8192, true, true},    {8191, true, false},  {0, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(triggerHeld(c.raw, c.wasHeld), c.want) << c.raw;
}

// A controller with the key events it made, as key names ("+Enter", "-Enter").
class GamepadTest : public ::testing::Test {
 protected:
  std::vector<std::string> press(PadButton b, bool waiting) { return change(b, true, waiting); }
  std::vector<std::string> release(PadButton b, bool waiting) { return change(b, false, waiting); }
  std::vector<std::string> change(PadButton b, bool down, bool waiting) {
    std::vector<PadKeyEvent> out;
    pad.button(b, down, waiting, out);
    return names(out);
  }
  static std::vector<std::string> names(const std::vector<PadKeyEvent>& events) {
    std::vector<std::string> n;
    for (const PadKeyEvent& e : events)
      n.push_back((e.pressed ? "+" : "-") + std::string(e.key->name));
    return n;
  }
  using Keys = std::vector<std::string>;
  Gamepad pad;
};

TEST_F(GamepadTest, ButtonsAreTheirKeysInFlightAndAtWaits) {
  struct Case {
    PadButton button;
    const char* flying;
    const char* waiting;
  } cases[] = {
      {PadButton::A, "Enter", "P"},
      {PadButton::B, "Space", "Space"},
      {PadButton::X, "KP1", "KP1"},
      {PadButton::Y, "KP5", "H"},
      {PadButton::Start, "Escape", "P"},
      {PadButton::DpadUp, "Up", "Up"},
      {PadButton::DpadDown, "Down", "Down"},
      {PadButton::DpadLeft, "Left", "Left"},
      {PadButton::DpadRight, "Right", "Right"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(press(c.button, false), (Keys{std::string("+") + c.flying}));
    EXPECT_EQ(release(c.button, false), (Keys{std::string("-") + c.flying}));
    EXPECT_EQ(press(c.button, true), (Keys{std::string("+") + c.waiting}));
    EXPECT_EQ(release(c.button, true), (Keys{std::string("-") + c.waiting}));
  }
}

TEST_F(GamepadTest, UnboundButtonsAndRepeatsMakeNothing) {
  EXPECT_TRUE(press(PadButton::Guide, false).empty());
  EXPECT_TRUE(press(PadButton::LeftStick, true).empty());
  EXPECT_TRUE(press(PadButton::Back, false).empty());  // Back means nothing in flight
  EXPECT_TRUE(release(PadButton::Back, false).empty());
  EXPECT_EQ(press(PadButton::A, false), Keys{"+Enter"});
  EXPECT_TRUE(press(PadButton::A, false).empty());  // a second press without a release
  EXPECT_EQ(release(PadButton::A, false), Keys{"-Enter"});
  EXPECT_TRUE(release(PadButton::A, false).empty());
}

TEST_F(GamepadTest, AReleaseLetsGoOfTheKeyItsPressMade) {
  // Start opens the menu; it is let go while the menu waits: Escape goes up, not P.
  EXPECT_EQ(press(PadButton::Start, false), Keys{"+Escape"});
  EXPECT_EQ(release(PadButton::Start, true), Keys{"-Escape"});
  // A chooses "play on" and is let go in flight.
  EXPECT_EQ(press(PadButton::A, true), Keys{"+P"});
  EXPECT_EQ(release(PadButton::A, false), Keys{"-P"});
}

TEST_F(GamepadTest, BackIsTypedOnReleaseAndBackWithStartQuits) {
  EXPECT_TRUE(press(PadButton::Back, true).empty());
  EXPECT_EQ(release(PadButton::Back, true), (Keys{"+S", "-S"}));

  // Hold Back, press Start: Q, and Back types nothing when it is let go.
  EXPECT_TRUE(press(PadButton::Back, true).empty());
  EXPECT_EQ(press(PadButton::Start, true), Keys{"+Q"});
  EXPECT_TRUE(release(PadButton::Back, true).empty());
  EXPECT_EQ(release(PadButton::Start, true), Keys{"-Q"});

  // Start first, then Back: play on, and Back is its own tap.
  EXPECT_EQ(press(PadButton::Start, true), Keys{"+P"});
  EXPECT_TRUE(press(PadButton::Back, true).empty());
  EXPECT_EQ(release(PadButton::Back, true), (Keys{"+S", "-S"}));
  EXPECT_EQ(release(PadButton::Start, true), Keys{"-P"});
}

TEST_F(GamepadTest, BackTypesNothingWhenTheWaitEndedBeforeItsRelease) {
  EXPECT_TRUE(press(PadButton::Back, true).empty());
  EXPECT_TRUE(release(PadButton::Back, false).empty());
  // Back held in flight makes no chord at a later wait.
  EXPECT_TRUE(press(PadButton::Back, false).empty());
  EXPECT_EQ(press(PadButton::Start, true), Keys{"+P"});
}

TEST_F(GamepadTest, ShouldersAndTriggerAreTheMouseButtons) {
  std::vector<PadKeyEvent> out;
  EXPECT_EQ(pad.mouseButtons(), 0);
  pad.button(PadButton::LeftShoulder, true, false, out);
  EXPECT_EQ(pad.mouseButtons(), 1);
  pad.button(PadButton::RightShoulder, true, false, out);
  EXPECT_EQ(pad.mouseButtons(), 3);
  pad.button(PadButton::LeftShoulder, false, false, out);
  EXPECT_EQ(pad.mouseButtons(), 2);
  pad.button(PadButton::RightShoulder, false, true, out);
  EXPECT_EQ(pad.mouseButtons(), 0);

  pad.axis(PadAxis::RightTrigger, 20000, false, out);
  EXPECT_EQ(pad.mouseButtons(), 3);
  pad.axis(PadAxis::RightTrigger, 10000, false, out);  // still past a quarter
  EXPECT_EQ(pad.mouseButtons(), 3);
  pad.axis(PadAxis::RightTrigger, 100, false, out);
  EXPECT_EQ(pad.mouseButtons(), 0);
  EXPECT_TRUE(out.empty());  // no keys
  // The left trigger is no mouse button: held in flight it is Backspace, the rewind.
  pad.axis(PadAxis::LeftTrigger, 32767, false, out);
  EXPECT_EQ(pad.mouseButtons(), 0);
  pad.axis(PadAxis::LeftTrigger, 100, false, out);
  const platform::PcKey* backspace = platform::findPcKey("Backspace");
  EXPECT_EQ(out, (std::vector<PadKeyEvent>{{backspace, true}, {backspace, false}}));
}

TEST_F(GamepadTest, TheLeftStickSteers) {
  std::vector<PadKeyEvent> out;
  int32_t dx = 0, dy = 0;
  pad.axis(PadAxis::LeftX, 32767, false, out);
  pad.axis(PadAxis::RightY, 32767, false, out);  // the right stick does nothing
  pad.steer(kPitHz, dx, dy);
  EXPECT_EQ(dx, 720);
  EXPECT_EQ(dy, 0);
  pad.axis(PadAxis::LeftX, 0, false, out);
  pad.axis(PadAxis::LeftY, -32767, false, out);
  pad.steer(kPitHz, dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -360);
}

TEST_F(GamepadTest, UnpluggingLetsGoOfEverything) {
  std::vector<PadKeyEvent> out;
  pad.button(PadButton::A, true, false, out);
  pad.button(PadButton::DpadLeft, true, false, out);
  pad.button(PadButton::RightShoulder, true, false, out);
  pad.button(PadButton::Back, true, true, out);
  pad.axis(PadAxis::LeftX, 32767, false, out);
  out.clear();
  pad.releaseAll(out);
  EXPECT_EQ(names(out), (Keys{"-Enter", "-Left"}));
  EXPECT_EQ(pad.mouseButtons(), 0);
  int32_t dx = 0, dy = 0;
  pad.steer(kPitHz, dx, dy);
  EXPECT_EQ(dx, 0);
  // Plugged in again, the same buttons work afresh.
  EXPECT_EQ(press(PadButton::A, false), Keys{"+Enter"});
  EXPECT_TRUE(release(PadButton::Back, true).empty());
}

}  // namespace
}  // namespace zx::host
