// The web host's pieces that need no browser: the DOM key table and the PNG writer of the build
// without libpng (read back here with libpng).
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "host/web/dom_key_map.h"
#include "platform/png_io.h"
#include "platform/png_io_stored.h"
#include "support/game_run.h"
#ifdef ZX_HAVE_SDL
#include "host/sdl/key_map.h"
#endif

namespace zx {
namespace {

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

#ifdef ZX_HAVE_SDL
// The page reaches the same PC keys as the window.
TEST(DomKeys, TheSameKeysAsTheWindow) {
  std::set<std::string_view> window, page;
  host::ScancodeKeyMap map;
  for (int sc = 0; sc < host::ScancodeKeyMap::kScancodes; ++sc)
    if (const platform::PcKey* k = map.find(sc)) window.insert(k->name);
  for (const host::DomKey& k : host::domKeys()) page.insert(k.key->name);
  EXPECT_EQ(window, page);
}

// A browser key's host key (which the bindings name) is the window's key in the same place.
TEST(DomKeys, HostKeysAreTheWindowsKeysInTheSamePlace) {
  host::ScancodeKeyMap map;
  for (const host::DomKey& k : host::domKeys()) {
    if (k.code == "IntlBackslash") {
      EXPECT_EQ(k.hostKey, -1);  // the window has no name for the key beside left Shift
      continue;
    }
    ASSERT_GE(k.hostKey, 0) << k.code;
    EXPECT_EQ(map.find(k.hostKey), k.key) << k.code << " is " << host::hostKeyName(k.hostKey);
  }
}
#endif

// The page honours the window's key bindings: the defaults, and a player's over them.
TEST(DomKeys, BoundKeysAreTheWindowsBindings) {
  struct Case {
    const char* code;
    const char* key;          // with the defaults
    const char* withPlayers;  // with "Q KP9" and "Z Z" over them
  };
  const Case cases[] = {
      {"KeyZ", "KP1", "Z"},
      {"KeyX", "KP2", "KP2"},
      {"KeyA", "KP4", "KP4"},
      {"KeyD", "KP6", "KP6"},
      {"KeyW", "KP8", "KP8"},
      {"F1", "KP5", "KP5"},
      {"KeyQ", "Q", "KP9"},
      {"KeyS", "S", "S"},
      {"Numpad5", "KP5", "KP5"},
      {"Space", "Space", "Space"},
      {"IntlBackslash", "Backslash", "Backslash"},
  };
  std::vector<host::KeyBinding> players(2);
  ASSERT_EQ(host::parseKeyBinding("Q KP9", players[0]), "");
  ASSERT_EQ(host::parseKeyBinding("Z Z", players[1]), "");
  const auto defaults = host::boundDomKeys(host::KeyBindingTable{});
  const auto bound = host::boundDomKeys(host::KeyBindingTable{players});
  const auto keys = host::domKeys();
  ASSERT_EQ(defaults.size(), keys.size());
  ASSERT_EQ(bound.size(), keys.size());
  for (const Case& c : cases) {
    size_t n = 0;
    while (n < keys.size() && keys[n].code != c.code) ++n;
    ASSERT_LT(n, keys.size()) << c.code;
    ASSERT_NE(defaults[n], nullptr) << c.code;
    EXPECT_EQ(defaults[n]->name, c.key) << c.code;
    ASSERT_NE(bound[n], nullptr) << c.code;
    EXPECT_EQ(bound[n]->name, c.withPlayers) << c.code;
  }
}

TEST(StoredPng, ReadsBackAsThePixelsWritten) {
  const std::string dir = test::tempDir("stored_png");
  // 320 x 200 RGB needs more than one stored block (65,535 bytes each).
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {320, 200}}) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (size_t n = 0; n < pixels.size(); ++n)
      pixels[n] = static_cast<uint32_t>((n * 2654435761u) & 0xFFFFFFu);
    const std::string path = dir + "/rgb.png";
    std::string error;
    ASSERT_TRUE(platform::stored::writePngRgb(path, w, h, pixels.data(), error)) << error;
    const auto image = platform::readPng(path, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);
    for (size_t n = 0; n < pixels.size(); ++n) {
      const uint32_t got = (uint32_t{image->rgba[4 * n]} << 16) |
                           (uint32_t{image->rgba[4 * n + 1]} << 8) | image->rgba[4 * n + 2];
      ASSERT_EQ(got, pixels[n]) << w << "x" << h << " pixel " << n;
    }
  }
}

TEST(StoredPng, IndexedAsLibpngWritesIt) {
  const std::string dir = test::tempDir("stored_png_indexed");
  std::array<uint8_t, 768> palette{};
  for (size_t n = 0; n < palette.size(); ++n) palette[n] = static_cast<uint8_t>(n % 64);
  std::vector<uint8_t> indices(40 * 30);
  for (size_t n = 0; n < indices.size(); ++n) indices[n] = static_cast<uint8_t>(n * 7);
  std::string error;
  ASSERT_TRUE(
      platform::stored::writePngIndexed(dir + "/s.png", 40, 30, indices.data(), palette, error));
  ASSERT_TRUE(platform::writePngIndexed(dir + "/l.png", 40, 30, indices.data(), palette, error));
  const auto mine = platform::readPng(dir + "/s.png", error);
  const auto theirs = platform::readPng(dir + "/l.png", error);
  ASSERT_TRUE(mine && theirs) << error;
  EXPECT_TRUE(mine->indexed);
  EXPECT_EQ(mine->indices, theirs->indices);
  EXPECT_EQ(mine->palette, theirs->palette);
  EXPECT_EQ(mine->rgba, theirs->rgba);
}

TEST(StoredPng, FailsOnAnEmptyPictureOrAnUnwritablePath) {
  const uint32_t pixel = 0;
  std::string error;
  EXPECT_FALSE(platform::stored::writePngRgb(test::tempDir("stored_png_empty") + "/e.png", 0, 1,
                                             &pixel, error));
  EXPECT_FALSE(platform::stored::writePngRgb("/nonexistent-dir/x.png", 1, 1, &pixel, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zx
