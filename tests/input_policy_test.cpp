// The window host's input rules as tables: which keys the host keeps, the game's mouse buttons,
// and pointer capture with the click that captures again. No display needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input/input_policy.h"

namespace zx::host {
namespace {

// One step: fly / land (the program wants the pointer or not), blur / focus (the window loses or
// gains the focus), free (Ctrl+F10), L+ L- M+ M- R+ R- X+ X- (buttons down and up).
void apply(InputPolicy& p, const std::string& step) {
  if (step == "fly") return p.setFlying(true);
  if (step == "land") return p.setFlying(false);
  if (step == "blur") return p.setFocused(false);
  if (step == "focus") return p.setFocused(true);
  if (step == "free") {
    // The press and the release carry the same number, 67, so the policy sees one complete
    // Ctrl+F10 and no key is left down for the steps that follow. The four flags are down, alt,
    // ctrl and repeat.
    p.key(67, CommandKey::F10, true, false, true, false);
    p.key(67, CommandKey::F10, false, false, true, false);
    return;
  }
  // Any word not matched above lands here and is read by its first two characters, so a misspelled
  // step does not fail: "Land" would count as letting go of the left button.
  const char b = step[0];
  const MouseButton which = b == 'L'   ? MouseButton::Left
                            : b == 'M' ? MouseButton::Middle
                            : b == 'R' ? MouseButton::Right
                                       : MouseButton::Other;
  // Only a plus sign presses; any other second character releases. A step therefore needs at least
  // two characters.
  p.button(which, step[1] == '+');
}

// Both expectations describe the state after the last step. What holds halfway through needs a
// case of its own that stops there.
struct PointerCase {
  const char* what;
  std::vector<std::string> steps;
  bool captured;
  // A bit mask: 1 is left, 2 is right, and 3 is both, which is also what the middle button gives.
  uint16_t buttons;
};

class PointerRules : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerRules, CaptureAndTheGamesButtons) {
  const PointerCase& c = GetParam();
  // A new policy counts as focused and not flying: "fly" alone captures, while "free", "L+"
  // captures nothing and the click reaches the game.
  InputPolicy p;
  for (const std::string& step : c.steps) apply(p, step);
  EXPECT_EQ(p.pointerCaptured(), c.captured);
  EXPECT_EQ(p.gameButtons(), c.buttons);
}

// The click that captures stays hidden until its own release, button by button. In
// NorWhileItIsHeld, L+ captures and is withheld, then R+ counts, giving 2 and not 3. In
// ItsReleaseEndsIt, L- ends the withholding, so the second L+ gives 1. A blur ends the capture and
// focus alone does not restore it; a click or a new flight in the foreground does.
const PointerCase kPointerCases[] = {
    {"LeftIsLeft", {"fly", "L+"}, true, 1},
    {"RightIsRight", {"fly", "R+"}, true, 2},
    {"MiddleIsBoth", {"fly", "M+"}, true, 3},
    {"LeftAndRightAreBoth", {"fly", "L+", "R+"}, true, 3},
    {"LettingOneGoKeepsTheOther", {"fly", "L+", "R+", "L-"}, true, 2},
    {"MiddleLetGo", {"fly", "M+", "M-"}, true, 0},
    {"OtherButtonsAreNotTheGames", {"fly", "X+"}, true, 0},
    {"AtAPictureThePointerIsFreeAndClicksCount", {"land", "L+"}, false, 1},
    {"FlyingCaptures", {"fly"}, true, 0},
    {"CtrlF10Releases", {"fly", "free"}, false, 0},
    {"TheClickThatCapturesIsNotTheGames", {"fly", "free", "L+"}, true, 0},
    {"NorWhileItIsHeld", {"fly", "free", "L+", "R+"}, true, 2},
    {"ItsReleaseEndsIt", {"fly", "free", "L+", "L-", "L+"}, true, 1},
    {"AMiddleClickCapturesWithoutFiring", {"fly", "free", "M+"}, true, 0},
    {"ABlurReleases", {"fly", "blur"}, false, 0},
    {"TheFocusAloneDoesNotCaptureAgain", {"fly", "blur", "focus"}, false, 0},
    {"AClickAfterTheFocusDoes", {"fly", "blur", "focus", "R+"}, true, 0},
    {"ANewFlightInTheBackgroundDoesNotCapture", {"blur", "fly"}, false, 0},
    {"ANewFlightInTheForegroundCapturesEvenAfterCtrlF10", {"fly", "free", "land", "fly"}, true, 0},
    {"ButtonsHeldWhenTheFlightEndsStayTheGames", {"fly", "L+", "land"}, false, 1},
    {"ClicksAtAPictureNeverCapture", {"free", "L+"}, false, 1},
};

// GoogleTest builds the test's name from this, so each case's text must be unique within its table
// and hold no spaces or punctuation.
std::string pointerName(const ::testing::TestParamInfo<PointerCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Window, PointerRules, ::testing::ValuesIn(kPointerCases), pointerName);

// Keys: each event with the modifiers held at that moment, and what becomes of it.
struct KeyEvent {
  int number;
  CommandKey which;
  // The modifiers are those held at this event, not at the key's press, so a release may differ
  // from its press. A repeat is a further event with down set.
  bool down, alt, ctrl, repeat;
  KeyDecision want;
};

// The events run in order through one policy, so a later one may depend on an earlier press.
struct KeyCase {
  const char* what;
  std::vector<KeyEvent> events;
};

class KeyRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRules, TheHostKeepsItsCommandsAndTheGameGetsTheRest) {
  InputPolicy p;
  // Every key case runs in flight with the pointer captured.
  p.setFlying(true);
  int n = 0;
  for (const KeyEvent& e : GetParam().events) {
    // Called once per event and stored, because the call changes the policy: asking again would
    // count as another key event.
    const KeyDecision got = p.key(e.number, e.which, e.down, e.alt, e.ctrl, e.repeat);
    EXPECT_EQ(got.toGame, e.want.toGame) << "event " << n;
    // Compared as integers, so a failure prints the two actions as plain numbers.
    EXPECT_EQ(static_cast<int>(got.action), static_cast<int>(e.want.action)) << "event " << n;
    ++n;
  }
}

// The two Enter keys have different numbers but share CommandKey::Enter, so both must obey the
// Alt+Enter rule.
constexpr int kEnter = 40, kKpEnter = 88, kF9 = 66, kF10 = 67, kF12 = 69, kA = 4;
constexpr KeyDecision kGame{true, HostAction::None};
// Swallowed: neither the game nor the host acts on it. Releases and repeats of a kept press expect
// this.
constexpr KeyDecision kNothing{false, HostAction::None};
// In this and the next three, toGame is false: a key that triggers a command never reaches the
// game as well.
constexpr KeyDecision kFull{false, HostAction::ToggleFullscreen};
constexpr KeyDecision kFree{false, HostAction::ReleasePointer};
constexpr KeyDecision kShot{false, HostAction::Screenshot};
constexpr KeyDecision kBoxes{false, HostAction::ToggleHitBoxes};
using H = CommandKey;

// A key belongs to whoever got its press. If Enter goes down plain and Alt follows, the release
// still goes to the game, which would otherwise think Enter was held. A repeat does not fire a
// command again, but a fresh press after the release does. Numbers -1 and 512 give kNothing even
// for an ordinary key.
const KeyCase kKeyCases[] = {
    {"PlainKeysAreTheGames",
     {{kA, H::Other, true, false, false, false, kGame},
      {kA, H::Other, false, false, false, false, kGame}}},
    {"EnterIsTheGames",
     {{kEnter, H::Enter, true, false, false, false, kGame},
      {kEnter, H::Enter, false, false, false, false, kGame}}},
    {"AltEnterTogglesFullscreenAndItsReleaseIsKept",
     {{kEnter, H::Enter, true, true, false, false, kFull},
      {kEnter, H::Enter, false, true, false, false, kNothing}}},
    {"KeypadEnterToo",
     {{kKpEnter, H::Enter, true, true, false, false, kFull},
      {kKpEnter, H::Enter, false, true, false, false, kNothing}}},
    {"AltLetGoFirst",  // the release of a kept press is kept, whatever is held by then
     {{kEnter, H::Enter, true, true, false, false, kFull},
      {kEnter, H::Enter, false, false, false, false, kNothing},
      {kEnter, H::Enter, true, false, false, false, kGame}}},
    {"RepeatsOfAKeptPressDoNothing",
     {{kEnter, H::Enter, true, true, false, false, kFull},
      {kEnter, H::Enter, true, true, false, true, kNothing},
      {kEnter, H::Enter, false, true, false, false, kNothing}}},
    {"AltPressedWhileEnterIsHeldLeavesEnterTheGames",
     {{kEnter, H::Enter, true, false, false, false, kGame},
      {kEnter, H::Enter, false, true, false, false, kGame}}},
    {"CtrlF10ReleasesThePointer",
     {{kF10, H::F10, true, false, true, false, kFree},
      {kF10, H::F10, false, false, true, false, kNothing}}},
    {"F10AloneIsTheGames",
     {{kF10, H::F10, true, false, false, false, kGame},
      {kF10, H::F10, false, false, false, false, kGame}}},
    {"F9TogglesTheHitBoxViewWithAnyModifier",
     {{kF9, H::F9, true, false, false, false, kBoxes},
      {kF9, H::F9, false, false, false, false, kNothing},
      {kF9, H::F9, true, false, true, false, kBoxes},
      {kF9, H::F9, true, false, true, true, kNothing}}},
    {"F12TakesAScreenshotWithAnyModifier",
     {{kF12, H::F12, true, false, false, false, kShot},
      {kF12, H::F12, false, false, false, false, kNothing},
      {kF12, H::F12, true, true, true, false, kShot},
      {kF12, H::F12, true, true, true, true, kNothing}}},
    {"NumbersOutOfRangeAreNobodys",
     {{-1, H::Other, true, false, false, false, kNothing},
      {512, H::Other, true, false, false, false, kNothing}}},
};

std::string keyName(const ::testing::TestParamInfo<KeyCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Window, KeyRules, ::testing::ValuesIn(kKeyCases), keyName);

// A plain test beside the parameterised ones: those are registered under Window/KeyRules, so the
// shared name does not clash.
TEST(KeyRules, CtrlF10FreesThePointerItself) {
  InputPolicy p;
  p.setFlying(true);
  // Stops here if flying did not capture; otherwise the last check would pass without the key
  // having done anything.
  ASSERT_TRUE(p.pointerCaptured());
  // The decision is ignored because the table already covers it. What matters here is that the
  // call itself ends the capture, with no further step by the host.
  p.key(kF10, CommandKey::F10, true, false, true, false);
  EXPECT_FALSE(p.pointerCaptured());
}

}  // namespace
}  // namespace zx::host
