// The window system's keys as PC keys (built with the window host only).
#include <gtest/gtest.h>

#include <cstdint>

#include "host/sdl/key_map.h"

namespace zx::host {
namespace {

TEST(ScancodeKeyMap, FindsThePcKeyInTheSamePlace) {
  const ScancodeKeyMap keys;
  // SDL scan codes are the USB usage numbers of the physical keys.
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
    const platform::PcKey* key = keys.find(c.scancode);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_EQ(key->name, c.name);
    EXPECT_EQ(key->scan, c.scan) << c.name;
    EXPECT_EQ(key->extended, c.extended) << c.name;
  }
}

TEST(ScancodeKeyMap, KeysThePcLacksAndNumbersOutOfRangeGiveNothing) {
  const ScancodeKeyMap keys;
  for (int scancode : {-1, 0, 227 /* left GUI */, 511, 512, 100000})
    EXPECT_EQ(keys.find(scancode), nullptr) << scancode;
}

}  // namespace
}  // namespace zx::host
