// The player's key bindings: host key names, the binding lines of the settings file, the
// defaults, and what a bound host key gives the game (the PC key's own scan codes).
#include "host/key_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "input/keyboard.h"
#include "platform/machine.h"
#include "sortie/key_commands.h"
#include "support/object_rig.h"

namespace zx::host {
namespace {

TEST(HostKeyNames, AreSdlsScanCodeNamesFoundWhateverTheCase) {
  struct Case {
    const char* name;
    int number;
  };
  for (const Case& c : {Case{"Z", 29}, Case{"z", 29}, Case{"F1", 58}, Case{"Left Ctrl", 224},
                        Case{"left ctrl", 224}, Case{"Keypad 5", 93}, Case{"Return", 40},
                        Case{";", 51}, Case{"Right GUI", 231}}) {
    EXPECT_EQ(findHostKey(c.name), c.number) << c.name;
  }
  EXPECT_EQ(hostKeyName(224), "Left Ctrl");
  for (const char* bad : {"", "Enter", "LeftCtrl", "KP5", "F25"}) EXPECT_EQ(findHostKey(bad), -1);
  EXPECT_EQ(hostKeyName(0), "");
}

TEST(KeyBindingLines, ReadTheHostKeyThenThePcKey) {
  struct Case {
    const char* text;
    const char* error;  // "" for a good line
    int hostKey;
    const char* pcKey;
  };
  const Case cases[] = {
      {"J KP1", "", 13, "KP1"},
      {"  Left Ctrl   Space ", "", 224, "Space"},
      {"Keypad 5 kp5", "", 93, "KP5"},
      {"F10 Escape", "", 67, "Escape"},
      {"Z", "takes a host key and a PC key", 0, nullptr},
      {"", "takes a host key and a PC key", 0, nullptr},
      {"Jay KP1", "'Jay' is not a host key", 0, nullptr},
      {"J Keypad1", "'Keypad1' is not a PC key", 0, nullptr},
      {"F12 KP5", "F12 is kept by the window", 0, nullptr},
      {"f9 KP5", "f9 is kept by the window", 0, nullptr},
      {"F3 KP5", "F3 is kept by the window", 0, nullptr},
      // Names from the file are quoted as a 40-character printable excerpt.
      {"\x1b[2J\x1b]0;pwned\x07 KP1", "'\\x1B[2J\\x1B]0;pwned\\x07' is not a host key", 0, nullptr},
      {"J KP\x1b[31m", "'KP\\x1B[31m' is not a PC key", 0, nullptr},
      {"J \xc3\xa9t\xc3\xa9", "'\\xC3\\xA9t\\xC3\\xA9' is not a PC key", 0, nullptr},
      {"Keypad 5 Keypad 5 Keypad 5 Keypad 5 Keypad 5 Keypad 5 KP1",
       "'Keypad 5 Keypad 5 Keypad 5 Keypad 5 Keyp...' is not a host key", 0, nullptr},
  };
  for (const Case& c : cases) {
    KeyBinding b;
    EXPECT_EQ(parseKeyBinding(c.text, b), c.error) << c.text;
    if (*c.error) continue;
    EXPECT_EQ(b.hostKey, c.hostKey) << c.text;
    ASSERT_NE(b.pcKey, nullptr);
    EXPECT_EQ(b.pcKey->name, c.pcKey) << c.text;
    KeyBinding again;
    EXPECT_EQ(parseKeyBinding(formatKeyBinding(b), again), "") << formatKeyBinding(b);
    EXPECT_EQ(again, b);
  }
}

// The defaults reach every keypad command from a keyboard without a keypad, W A S D steering, and
// none of them takes a key a flight command or the window uses. (They act only in flight: the
// menu's S is still S there.)
TEST(DefaultBindings, ReachTheKeypadCommandsWithoutTakingAKeyInUse) {
  KeyBindingTable table;
  auto pcName = [&](const char* host) {
    const platform::PcKey* k = table.find(findHostKey(host));
    return k ? std::string(k->name) : std::string("-");
  };
  EXPECT_EQ(pcName("Z"), "KP1");
  EXPECT_EQ(pcName("X"), "KP2");
  EXPECT_EQ(pcName("W"), "KP8");
  EXPECT_EQ(pcName("A"), "KP4");
  EXPECT_EQ(pcName("S"), "KP2");
  EXPECT_EQ(pcName("D"), "KP6");
  EXPECT_EQ(pcName("F1"), "KP5");
  for (const char* inUse : {"P", "H", "Q", "Return", "Space", "Escape", "=", "-", "F9", "F10",
                            "F12", "Up", "Down", "Left", "Right", "End", "Keypad 5"})
    EXPECT_EQ(pcName(inUse), "-") << inUse;
}

TEST(KeyBindingTable, ThePlayersLinesGoOverTheDefaultsAndTheLastWins) {
  std::vector<KeyBinding> player;
  for (const char* line : {"Z Z", "J KP5", "J KP1"}) {
    KeyBinding b;
    ASSERT_EQ(parseKeyBinding(line, b), "");
    player.push_back(b);
  }
  KeyBindingTable table(player);
  EXPECT_EQ(table.find(findHostKey("Z"))->name, "Z");  // bound back to itself
  EXPECT_EQ(table.find(findHostKey("J"))->name, "KP1");
  EXPECT_EQ(table.find(findHostKey("F1"))->name, "KP5");
  EXPECT_EQ(table.find(-1), nullptr);
  EXPECT_EQ(table.find(kHostKeyCount), nullptr);
}

// What the game's keyboard handler receives from a bound host key is exactly what the PC key
// sends: F1 gives keypad 5's bytes (76, then 204), which set the help key's flag.
TEST(KeyBindingTable, ABoundKeyGivesThePcKeysScanCodesAndReachesTheHelp) {
  HeadlessHost host{Script{}};
  platform::Machine machine{host, platform::MachineOptions{.consoleMirror = nullptr}};
  KeyboardService keyboard{machine};
  keyboard.install();
  std::vector<uint8_t> bytes;
  auto handler = machine.keyboard().vector();
  machine.keyboard().setVector([&bytes, handler](uint8_t b) {
    bytes.push_back(b);
    handler(b);
  });
  KeyBindingTable table;
  const platform::PcKey* help = table.find(findHostKey("F1"));
  ASSERT_NE(help, nullptr);
  machine.keyboard().keyEvent(*help, true);
  EXPECT_EQ(keyboard.keys().directionKeys[5][2], 1);
  EXPECT_EQ(keyboard.keys().lastKey, 76);
  EXPECT_TRUE(keyboard.keyEventPending());
  machine.keyboard().keyEvent(*help, false);
  EXPECT_EQ(keyboard.keys().directionKeys[5][2], 0);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{76, 204}));

  const platform::PcKey* missile = table.find(findHostKey("Z"));
  machine.keyboard().keyEvent(*missile, true);
  EXPECT_EQ(keyboard.keys().directionKeys[1][2], 1);  // keypad 1, not the letter Z
  EXPECT_EQ(keyboard.keys().directionKeys[1][1], 0);
  EXPECT_EQ(keyboard.keys().keyGrid[3][0], 0);
  EXPECT_EQ(bytes.back(), 79);
}

// In flight, the default F1 goes through the game's keyboard handler and its key commands to the
// help picture, as keypad 5 does; the key that ends the help is read with the handler removed.
TEST(KeyBindingTable, TheDefaultF1ReachesTheHelpPictureInFlight) {
  test::ObjectRig rig("binding_help", test::onWaitScript({"key A"}));
  rig.miniData();
  rig.game.keyboard.install();
  const KeyBindingTable table;
  const platform::PcKey* key = table.find(findHostKey("F1"));
  ASSERT_NE(key, nullptr);
  rig.machine.keyboard().keyEvent(*key, true);
  ASSERT_TRUE(rig.game.keyboard.keyEventPending());
  RunKeyCommands(rig.so);
  EXPECT_EQ(rig.machine.video().bytes[100 * 320 + 160], 30);  // HELP1.VCX of the mini data
  EXPECT_EQ(rig.machine.inputWaitsBegun(), 1) << "the help waited for a key";
  EXPECT_FALSE(rig.game.keyboard.handlerRemoved()) << "and flight goes on";
}

}  // namespace
}  // namespace zx::host
