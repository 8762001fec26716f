// The one key table: the window's keys (host key numbers, SDL's scan codes), the page's keys
// (KeyboardEvent.code) and the PC key each of them is. No window system and no browser needed:
// every build runs these, the sanitizer build without SDL included.
#include "host/key_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace zx {
namespace {

TEST(ScancodeKeyMap, FindsThePcKeyInTheSamePlace) {
  // Host key numbers are the USB usage numbers of the physical keys, as SDL's scan codes are.
  struct Case {
    int scancode;
    const char* name;
    uint8_t scan;
    bool extended;
  } cases[] = {
      {4, "A", 30, false},       {29, "Z", 44, false},       {40, "Enter", 28, false},
      {41, "Escape", 1, false},  {44, "Space", 57, false},   {42, "Backspace", 14, false},
      {45, "Minus", 12, false},  {46, "Equals", 13, false},  {58, "F1", 59, false},
      {69, "F12", 88, false},    {82, "Up", 72, true},       {74, "Home", 71, true},
      {89, "KP1", 79, false},    {96, "KP8", 72, false},     {87, "KPPlus", 78, false},
      {88, "KPEnter", 28, true}, {225, "LShift", 42, false}, {229, "RShift", 54, false},
      {224, "LCtrl", 29, false}, {226, "LAlt", 56, false},
  };
  for (const Case& c : cases) {
    const platform::PcKey* key = host::pcKeyOfHostKey(c.scancode);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_EQ(key->name, c.name);
    EXPECT_EQ(key->scan, c.scan) << c.name;
    EXPECT_EQ(key->extended, c.extended) << c.name;
  }
}

TEST(ScancodeKeyMap, KeysThePcLacksAndNumbersOutOfRangeGiveNothing) {
  for (int scancode : {-1, 0, 227 /* left GUI */, 511, 512, 100000})
    EXPECT_EQ(host::pcKeyOfHostKey(scancode), nullptr) << scancode;
}

// The keypad in both maps, digit by digit: a row that gives the wrong digit sends the
// helicopter the wrong way.
TEST(KeyTable, TheKeypadDigitsAreTheirOwnInTheWindowAndThePage) {
  for (int d = 0; d <= 9; ++d) {
    const std::string pc = "KP" + std::to_string(d);
    const int usage = d == 0 ? 98 : 88 + d;
    const platform::PcKey* window = host::pcKeyOfHostKey(usage);
    const platform::PcKey* page = host::findDomKey("Numpad" + std::to_string(d));
    ASSERT_NE(window, nullptr) << pc;
    ASSERT_NE(page, nullptr) << pc;
    EXPECT_EQ(window->name, pc);
    EXPECT_EQ(page->name, pc);
    EXPECT_EQ(host::hostKeyName(usage), "Keypad " + std::to_string(d));
  }
}

TEST(KeyTable, EveryRowIsOneKeyNamedOnce) {
  std::set<int> numbers;
  std::set<std::string_view> names, codes;
  for (const host::KeyRow& r : host::keyRows()) {
    EXPECT_LT(r.hostKey, host::kHostKeyCount);
    EXPECT_TRUE(numbers.insert(r.hostKey).second) << r.hostKey << " twice";
    if (!r.hostName.empty()) {
      EXPECT_TRUE(names.insert(r.hostName).second) << r.hostName;
    }
    if (!r.domCode.empty()) {
      EXPECT_TRUE(codes.insert(r.domCode).second) << r.domCode;
      // A key the page reports is a PC key.
      EXPECT_FALSE(r.pcKeyName.empty()) << r.domCode;
    }
    if (!r.pcKeyName.empty()) {
      EXPECT_NE(platform::findPcKey(r.pcKeyName), nullptr) << r.pcKeyName;
    }
  }
}

TEST(DomKeys, CodesGiveThePcKeyInTheSamePlace) {
  struct Case {
    const char* code;
    const char* key;  // nullptr: not a PC key
  };
  const Case cases[] = {
      {"KeyA", "A"},
      {"Digit0", "0"},
      {"Space", "Space"},
      {"Escape", "Escape"},
      {"Enter", "Enter"},
      {"NumpadEnter", "KPEnter"},
      {"Numpad1", "KP1"},
      {"NumpadAdd", "KPPlus"},
      {"Equal", "Equals"},
      {"Minus", "Minus"},
      {"ArrowUp", "Up"},
      {"ArrowLeft", "Left"},
      {"ControlRight", "RCtrl"},
      {"AltRight", "RAlt"},
      {"IntlBackslash", "Backslash"},
      {"F10", "F10"},
      {"Quote", "Apostrophe"},
      {"Backquote", "Grave"},
      {"MetaLeft", nullptr},
      {"MediaPlayPause", nullptr},
      {"", nullptr},
      {"keya", nullptr},
  };
  for (const Case& c : cases) {
    const platform::PcKey* key = host::findDomKey(c.code);
    if (!c.key) {
      EXPECT_EQ(key, nullptr) << c.code;
      continue;
    }
    ASSERT_NE(key, nullptr) << c.code;
    EXPECT_EQ(key->name, c.key) << c.code;
  }
  // The cursor block comes after the 224 prefix, the keypad does not.
  EXPECT_TRUE(host::findDomKey("ArrowUp")->extended);
  EXPECT_FALSE(host::findDomKey("Numpad8")->extended);
}

TEST(DomKeys, EveryCodeIsAPcKeyAndNamedOnce) {
  std::set<std::string_view> codes;
  for (const host::DomKey& k : host::domKeys()) {
    EXPECT_NE(k.key, nullptr) << k.code;
    EXPECT_TRUE(codes.insert(k.code).second) << k.code << " twice";
    // The page separates the codes with commas.
    EXPECT_EQ(k.code.find(','), std::string_view::npos);
  }
}

// The page reaches the same PC keys as the window.
TEST(DomKeys, TheSameKeysAsTheWindow) {
  std::set<std::string_view> window, page;
  for (int sc = 0; sc < host::kHostKeyCount; ++sc)
    if (const platform::PcKey* k = host::pcKeyOfHostKey(sc)) window.insert(k->name);
  for (const host::DomKey& k : host::domKeys()) page.insert(k.key->name);
  EXPECT_EQ(window, page);
}

// A browser key's host key (which the bindings name) is the window's key in the same place.
TEST(DomKeys, HostKeysAreTheWindowsKeysInTheSamePlace) {
  for (const host::DomKey& k : host::domKeys()) {
    if (k.code == "IntlBackslash") {
      // The window has no name for the key beside left Shift.
      EXPECT_EQ(host::hostKeyName(k.hostKey), "");
      continue;
    }
    ASSERT_GE(k.hostKey, 0) << k.code;
    EXPECT_EQ(host::pcKeyOfHostKey(k.hostKey), k.key)
        << k.code << " is " << host::hostKeyName(k.hostKey);
  }
}

}  // namespace
}  // namespace zx
