// The keyboard handler: the key-state table it leaves after a sequence of scan-code bytes, and
// its install and remove with the keyboard vector, the console key buffer and the pointer.
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/pc_keys.h"

namespace zx {
namespace {

// Two tables can be compared as strings, so a failed check shows the keys that differ. Set entries
// come out in a fixed order: lastKey, directions, grid, then flags. The strings in
// kMissedReleaseCases must follow it, as "lastKey=1 dir[4][2] lshift" does.
std::string describe(const KeyStateTable& k) {
  std::ostringstream out;
  // Without the cast, a byte-sized value would stream as a character rather than as its number.
  out << "lastKey=" << int(k.lastKey);
  for (size_t d = 1; d <= 9; ++d)
    for (size_t w = 1; w <= 2; ++w)
      if (k.directionKeys[d][w]) out << " dir[" << d << "][" << w << "]";
  for (size_t r = 1; r <= 5; ++r)
    for (size_t p = 0; p <= 9; ++p)
      if (k.keyGrid[r][p]) out << " grid[" << r << "][" << p << "]";
  const std::pair<const char*, uint8_t> flags[] = {
      {"plus", k.plusKey},      {"minus", k.minusKey}, {"lshift", k.leftShift},
      {"rshift", k.rightShift}, {"space", k.spaceKey}, {"backspace", k.backspaceKey},
      {"escape", k.escapeKey},  {"enter", k.enterKey}};
  for (const auto& [name, v] : flags)
    if (v) out << " " << name;
  return out.str();
}

// Members are built in the order declared: the machine needs the host and the keyboard needs the
// machine, so the order must stay. gtest builds a new fixture for each test, so no key state
// carries over.
struct Fixture : ::testing::Test {
  host::HeadlessHost host{host::Script{}};
  platform::Machine machine{host, platform::MachineOptions{.consoleMirror = nullptr}};
  KeyboardService keyboard{machine};

  // Sends the event through the machine, so it lands wherever the keyboard vector points, unlike
  // handleByte, which skips the vector. A failed ASSERT here leaves only this helper, not the test
  // that called it.
  void type(const char* name, bool pressed) {
    const platform::PcKey* key = platform::findPcKey(name);
    ASSERT_NE(key, nullptr) << name;
    machine.keyboard().keyEvent(*key, pressed);
  }
};

struct ByteCase {
  // Becomes the end of the test's name through caseName, so it must be unique and made of letters
  // and digits.
  const char* what;
  std::vector<uint8_t> bytes;
  std::function<void(KeyStateTable&)> expect;  // edits a table of no keys with lastKey 1
  // What keyEventPending() must give after the last byte. In these cases it is true when lastKey
  // is not 1, or when Escape or Space is still held: 57, 30, 158 leaves lastKey at 1, yet the held
  // Space keeps it true.
  bool pending;
};

// Only the parameter interface is added, because Fixture already brings in ::testing::Test.
class HandlerTable : public Fixture, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(HandlerTable, LeavesTheTableAndThePendingState) {
  const ByteCase& c = GetParam();
  // The bytes go straight to the handler, so nothing has to be installed.
  for (uint8_t b : c.bytes) keyboard.handleByte(b);
  KeyStateTable want;
  // A new table has lastKey 0, but the bytes of a case leave at least 1 there, so the expected
  // table starts from 1.
  want.lastKey = 1;
  c.expect(want);
  EXPECT_EQ(describe(keyboard.keys()), describe(want));
  // describe() starts its indices at 1 and skips what lies below, so the tables are compared
  // directly as well.
  EXPECT_TRUE(keyboard.keys() == want);
  EXPECT_EQ(keyboard.keyEventPending(), c.pending);
}

using K = KeyStateTable;
// A release is the press code plus 128: 77 is keypad 6 down and 205 is keypad 6 up. The second
// index of directionKeys is 1 for a letter key and 2 for a keypad or cursor key. One key may set
// two entries: S (31) sets directionKeys[5][1] and keyGrid[2][1], and 159 clears both. The two
// minus keys share one flag, so 12 then 202 (74 + 128) leaves it clear. The keyboard's answer 170
// equals 42 + 128, hence it reads as left Shift going up.
const ByteCase kByteCases[] = {
    {"KeypadSixAutoRepeats",
     {77, 77, 77},
     [](K& k) { k.directionKeys[6][2] = 1, k.lastKey = 77; },
     true},
    {"KeypadSixReleased", {77, 77, 205}, [](K&) {}, false},
    {"SIsADirectionAndARowKey",
     {31},
     [](K& k) { k.directionKeys[5][1] = k.keyGrid[2][1] = 1, k.lastKey = 'S'; },
     true},
    {"SReleasedClearsBoth", {31, 159}, [](K&) {}, false},
    {"QIsDirectionSevenAndRowOne",
     {16},
     [](K& k) { k.directionKeys[7][1] = k.keyGrid[1][0] = 1, k.lastKey = 'Q'; },
     true},
    {"SemicolonAndSlash",
     {39, 53},
     [](K& k) { k.keyGrid[2][9] = k.keyGrid[3][9] = 1, k.lastKey = '/'; },
     true},
    {"DigitRow",
     {2, 11},
     [](K& k) { k.keyGrid[4][0] = k.keyGrid[4][9] = 1, k.lastKey = '0'; },
     true},
    {"F5GivesItsScanCode", {63}, [](K& k) { k.keyGrid[5][4] = 1, k.lastKey = 63; }, true},
    {"F10ReleaseClears", {68, 196}, [](K&) {}, false},
    {"EscapeLeavesLastKeyAtOne", {1}, [](K& k) { k.escapeKey = 1; }, true},
    {"EscapeReleased", {1, 129}, [](K&) {}, false},
    {"Space", {57}, [](K& k) { k.spaceKey = 1, k.lastKey = 32; }, true},
    {"MinusAndKeypadMinus", {12, 140, 74}, [](K& k) { k.minusKey = 1, k.lastKey = '-'; }, true},
    {"KeypadMinusRelease", {12, 202}, [](K&) {}, false},
    {"EqualsIsPlus", {13}, [](K& k) { k.plusKey = 1, k.lastKey = '+'; }, true},
    {"KeypadPlusRelease", {78, 206}, [](K&) {}, false},
    {"Backspace", {14}, [](K& k) { k.backspaceKey = 1, k.lastKey = 8; }, true},
    {"Enter", {28}, [](K& k) { k.enterKey = 1, k.lastKey = 13; }, true},
    {"ShiftsKeepLastKeyAtOne", {42, 54}, [](K& k) { k.leftShift = k.rightShift = 1; }, false},
    {"ExtendedUpActsAsKeypadEight",
     {224, 72},
     [](K& k) { k.directionKeys[8][2] = 1, k.lastKey = 72; },
     true},
    {"PrefixAloneOnlyResetsLastKey", {79, 224}, [](K& k) { k.directionKeys[1][2] = 1; }, false},
    {"ExtendedDownReleased", {224, 80, 224, 208}, [](K&) {}, false},
    // Keypad 0, keypad ., keypad *, Tab, Ctrl, Alt, F11, F12 after a held Q.
    {"IgnoredKeysOnlyResetLastKey",
     {16, 82, 83, 55, 15, 29, 56, 87, 88},
     [](K& k) { k.directionKeys[7][1] = k.keyGrid[1][0] = 1; },
     false},
    {"ReleaseOfAnotherKeyLeavesOne",
     {16, 30, 158},
     [](K& k) { k.directionKeys[7][1] = k.keyGrid[1][0] = 1; },
     false},
    {"HeldSpaceKeepsAnEventPending", {57, 30, 158}, [](K& k) { k.spaceKey = 1; }, true},
    {"ResetAnswerReadsAsShiftRelease", {42, 250, 170}, [](K&) {}, false},
};

std::string caseName(const ::testing::TestParamInfo<ByteCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Bytes, HandlerTable, ::testing::ValuesIn(kByteCases), caseName);

using KeyboardHandler = Fixture;

// The resting value is 1, not 0, so an untouched table counts as having an event.
TEST_F(KeyboardHandler, LastKeyStartsAtZeroSoAnEventIsPendingBeforeAnyByte) {
  EXPECT_EQ(keyboard.keys().lastKey, 0);
  EXPECT_TRUE(keyboard.keyEventPending());
}

TEST_F(KeyboardHandler, StartUpInstallsAndTheKeyboardAnswerReachesTheHandler) {
  // Stale values that startUp must wipe. The answer byte 170 would clear leftShift by itself, so
  // the grid and direction entries are what show that the table is reset.
  keyboard.keys().leftShift = 1;
  keyboard.keys().keyGrid[3][3] = 1;
  keyboard.keys().directionKeys[2][2] = 1;
  keyboard.startUp();
  EXPECT_FALSE(keyboard.handlerRemoved());
  EXPECT_TRUE(machine.keyboard().hooked());
  EXPECT_TRUE(machine.pointerCaptured());
  KeyStateTable want;
  want.lastKey = 1;  // 250 and 170 came through the handler
  EXPECT_EQ(describe(keyboard.keys()), describe(want));
  EXPECT_FALSE(keyboard.keyEventPending());
  // The exit procedure removes the handler.
  machine.runExitChain();
  EXPECT_TRUE(keyboard.handlerRemoved());
  EXPECT_FALSE(machine.keyboard().hooked());
  EXPECT_FALSE(machine.pointerCaptured());
}

TEST_F(KeyboardHandler, RepeatedInstallNeverSavesItselfAndRemoveTwiceIsHarmless) {
  std::vector<uint8_t> seen;
  // Stands for the vector that was there before the handler and records what reaches it.
  machine.keyboard().setVector([&seen](uint8_t b) { seen.push_back(b); });
  keyboard.install();
  // If this second install saved the handler as the previous vector, remove() would put the
  // handler back and seen would stay empty at the end.
  keyboard.install();
  // The reset answers with 250 and 170 through the current vector, which shows who owns it: first
  // the handler, and after the removal the recorder.
  machine.keyboard().reset();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(keyboard.keys().lastKey, 1);
  keyboard.remove();
  keyboard.remove();
  EXPECT_TRUE(keyboard.handlerRemoved());
  machine.keyboard().reset();
  EXPECT_EQ(seen, (std::vector<uint8_t>{250, 170}));
}

TEST_F(KeyboardHandler, KeysGoToTheHandlerOrToTheConsoleButNeverBoth) {
  keyboard.install();
  type("A", true);
  type("A", false);
  // Up arrives as 224, 72 and so fills the same entry as keypad 8.
  type("Up", true);
  EXPECT_FALSE(machine.keyboard().keyWaiting());
  EXPECT_EQ(keyboard.keys().directionKeys[8][2], 1);
  EXPECT_EQ(keyboard.keys().lastKey, 72);

  keyboard.remove();
  EXPECT_FALSE(machine.pointerCaptured());
  // A copy, so that later changes to the live table would show in the comparison.
  const KeyStateTable before = keyboard.keys();
  type("A", true);
  type("Delete", true);
  EXPECT_TRUE(keyboard.keys() == before);
  EXPECT_EQ(machine.keyboard().takeKey(), 'a');
  // Delete has no character, so the console gives 0 first and then its scan code 83.
  EXPECT_EQ(machine.keyboard().takeKey(), 0);
  EXPECT_EQ(machine.keyboard().takeKey(), 83);
  EXPECT_FALSE(machine.keyboard().keyWaiting());
}

// A key let go while the handler was removed (during the help picture, the menu) reaches the
// handler as a release when it is installed again; a key held then (all along, or pressed again)
// stays held.
struct MissedReleaseCase {
  const char* what;
  // Key name and whether it goes down, for each of the three phases in turn.
  std::vector<std::pair<const char*, bool>> beforeRemove, whileRemoved, afterInstall;
  std::string table;  // describe() after the install
};

class MissedReleases : public Fixture, public ::testing::WithParamInterface<MissedReleaseCase> {};

TEST_P(MissedReleases, ReachTheHandlerAtTheInstall) {
  const MissedReleaseCase& c = GetParam();
  keyboard.install();
  for (const auto& [name, down] : c.beforeRemove) type(name, down);
  keyboard.remove();
  for (const auto& [name, down] : c.whileRemoved) type(name, down);
  // Releases missed since remove() are delivered here, before the afterInstall keys. Install does
  // not wipe the table as startUp does, so keys still held stay set.
  keyboard.install();
  for (const auto& [name, down] : c.afterInstall) type(name, down);
  EXPECT_TRUE(machine.pointerCaptured());
  EXPECT_EQ(describe(keyboard.keys()), c.table);
}

// Keypad 5 down leaves lastKey 76 and dir[5][2]. If it went up during the wait, the install sends
// 204 (76 + 128), which clears the entry and puts lastKey at 1. If it is down at the install, no
// release is sent and 76 stays.
const MissedReleaseCase kMissedReleaseCases[] = {
    {"ReleasedDuringTheWait", {{"KP5", true}}, {{"KP5", false}}, {}, "lastKey=1"},
    {"HeldThroughTheWait", {{"KP5", true}}, {}, {}, "lastKey=76 dir[5][2]"},
    // The press during the wait went to the console (it ended the wait); the key is down at the
    // install, so the handler's table keeps it held.
    {"LetGoAndPressedAgain",
     {{"KP5", true}},
     {{"KP5", false}, {"KP5", true}},
     {},
     "lastKey=76 dir[5][2]"},
    {"LetGoPressedAndLetGoAgain",
     {{"KP5", true}},
     {{"KP5", false}, {"KP5", true}, {"KP5", false}},
     {},
     "lastKey=1"},
    {"PressedAndLetGoDuringTheWait", {}, {{"Space", true}, {"Space", false}}, {}, "lastKey=1"},
    {"OnlyTheKeysLetGo",
     {{"Space", true}, {"KP4", true}, {"LShift", true}},
     {{"Space", false}, {"Escape", true}, {"Escape", false}},
     {},
     "lastKey=1 dir[4][2] lshift"},
    {"CursorKeyWithItsPrefix", {{"Up", true}}, {{"Up", false}}, {}, "lastKey=1"},
    {"TheTableKeepsItsValuesUntilTheInstall",
     {{"Enter", true}},
     {{"Enter", false}},
     {{"Enter", true}},
     "lastKey=13 enter"},
};

std::string missedName(const ::testing::TestParamInfo<MissedReleaseCase>& p) {
  return p.param.what;
}

INSTANTIATE_TEST_SUITE_P(Install, MissedReleases, ::testing::ValuesIn(kMissedReleaseCases),
                         missedName);

// No handler is installed while the keys are typed, so the releases pile up until they are asked
// for.
TEST_F(KeyboardHandler, MissedReleasesArriveInTheOrderTheKeysWentUpAndOnce) {
  type("Space", false);
  type("Up", false);
  type("A", false);
  type("Space", true);
  type("Space", false);  // sent once, where it first went up
  // Still down, so it adds no release to the list.
  type("B", true);
  std::vector<uint8_t> seen;
  machine.keyboard().setVector([&seen](uint8_t b) { seen.push_back(b); });
  machine.keyboard().deliverMissedReleases();
  // The first call empties the list, so this one must add nothing.
  machine.keyboard().deliverMissedReleases();
  // Three keys give four bytes, because the release of Up carries its 224 prefix.
  EXPECT_EQ(seen, (std::vector<uint8_t>{57 + 128, 224, 72 + 128, 30 + 128}));
}

// The release shows up only at the next install. Until then a reader of the table still sees
// keypad 6 held, with lastKey 77 instead of 1.
TEST_F(KeyboardHandler, TheTableKeepsItsValuesWhileTheHandlerIsRemoved) {
  keyboard.install();
  type("KP6", true);
  keyboard.remove();
  type("KP6", false);
  EXPECT_EQ(keyboard.keys().directionKeys[6][2], 1);
  EXPECT_EQ(keyboard.keys().lastKey, 77);
}

}  // namespace
}  // namespace zx
