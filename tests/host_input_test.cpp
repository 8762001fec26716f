// The input layer every host feeds (host/input/host_input.h): keys with their bindings, the
// pointer's motion, the buttons of every source together, and where the window and the page
// differ (the commands the window keeps, when a stick steers). A headless machine receives it.
#include "host/input/host_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/key_table.h"
#include "platform/machine.h"
#include "platform/pit.h"

namespace zx::host {
namespace {

struct Rig {
  HeadlessHost host{Script{}};
  platform::Machine machine{host, platform::MachineOptions{.consoleMirror = nullptr}};
  std::vector<std::string> keys;  // "+KP1", "-KP1": what reached the keyboard
  Rig() {
    machine.keyboard().setObserver([this](const platform::PcKey& k, bool down) {
      keys.push_back((down ? "+" : "-") + std::string(k.name));
    });
  }
};

InputOptions windowOptions() {
  InputOptions o;
  o.windowCommands = true;
  o.stick = StickRule::WhilePointerHeld;
  return o;
}
InputOptions pageOptions() {
  InputOptions o;
  o.windowCommands = false;
  o.stick = StickRule::WhileFlying;
  return o;
}

// The bindings act only while the game's keyboard handler is installed (in flight): the
// defaults, and a player's over them, in the window and the page alike; at every wait a key is
// itself.
TEST(HostInput, BindingsActInFlightAndAtAWaitAKeyIsItself) {
  struct Case {
    const char* code;
    const char* key;          // in flight, with the defaults
    const char* withPlayers;  // in flight, with "Q KP9" and "Z Z" over them
  };
  const Case cases[] = {
      {"KeyZ", "KP1", "Z"},        {"KeyX", "KP2", "KP2"},
      {"KeyW", "KP8", "KP8"},      {"KeyA", "KP4", "KP4"},
      {"KeyS", "KP2", "KP2"},      {"KeyD", "KP6", "KP6"},
      {"F1", "KP5", "KP5"},        {"KeyQ", "Q", "KP9"},
      {"KeyH", "H", "H"},          {"Numpad5", "KP5", "KP5"},
      {"Space", "Space", "Space"}, {"IntlBackslash", "Backslash", "Backslash"},
  };
  std::vector<KeyBinding> players(2);
  ASSERT_EQ(parseKeyBinding("Q KP9", players[0]), "");
  ASSERT_EQ(parseKeyBinding("Z Z", players[1]), "");
  for (const Case& c : cases) {
    int hostKey = -1;
    std::string itself;
    for (const DomKey& k : domKeys()) {
      if (k.code != c.code) continue;
      hostKey = k.hostKey;
      itself = k.key->name;
    }
    ASSERT_GE(hostKey, 0) << c.code;
    for (const bool flying : {true, false}) {
      Rig rig;
      if (flying) rig.machine.keyboard().setVector([](uint8_t) {});  // the game's handler
      HostInput defaults(pageOptions());
      InputOptions withPlayers = windowOptions();
      withPlayers.bindings = players;
      HostInput bound(withPlayers);
      defaults.key(rig.machine, hostKey, true, {}, false);
      defaults.key(rig.machine, hostKey, false, {}, false);
      bound.key(rig.machine, hostKey, true, {}, false);
      const std::string a = flying ? c.key : itself, b = flying ? c.withPlayers : itself;
      EXPECT_EQ(rig.keys, (std::vector<std::string>{"+" + a, "-" + a, "+" + b}))
          << c.code << (flying ? " in flight" : " at a wait");
    }
  }
}

// A key lets go of the PC key its press gave, when the flight began or ended meanwhile; an
// auto-repeat across it gives the key it stands for now, letting go of the other first.
TEST(HostInput, AReleaseLetsGoOfWhatThePressGave) {
  Rig rig;
  HostInput in(windowOptions());
  const int w = findHostKey("W");
  rig.machine.keyboard().setVector([](uint8_t) {});
  in.key(rig.machine, w, true, {}, false);  // in flight: keypad 8
  rig.machine.keyboard().setVector({});     // the menu opens
  in.key(rig.machine, w, false, {}, false);
  in.key(rig.machine, w, true, {}, false);  // at the menu: W
  rig.machine.keyboard().setVector([](uint8_t) {});
  in.key(rig.machine, w, true, {}, true);  // held into the flight: keypad 8 again
  in.key(rig.machine, w, false, {}, false);
  EXPECT_EQ(rig.keys, (std::vector<std::string>{"+KP8", "-KP8", "+W", "-W", "+KP8", "-KP8"}));
}

// The window keeps its commands' keys; the page, which has none, passes them on.
TEST(HostInput, OnlyTheWindowKeepsItsCommandKeys) {
  struct Case {
    const char* key;
    KeyModifiers mods;
    HostAction windowAction;
  };
  const Case cases[] = {
      {"F12", {}, HostAction::Screenshot},
      {"F9", {}, HostAction::ToggleHitBoxes},
      {"F10", {false, true}, HostAction::ReleasePointer},
      {"Return", {true, false}, HostAction::ToggleFullscreen},
      {"Keypad Enter", {true, false}, HostAction::ToggleFullscreen},
  };
  for (const Case& c : cases) {
    const int hostKey = findHostKey(c.key);
    Rig window, page;
    HostInput w(windowOptions()), p(pageOptions());
    EXPECT_EQ(w.key(window.machine, hostKey, true, c.mods, false), c.windowAction) << c.key;
    EXPECT_EQ(w.key(window.machine, hostKey, false, {}, false), HostAction::None) << c.key;
    EXPECT_TRUE(window.keys.empty()) << c.key;
    EXPECT_EQ(p.key(page.machine, hostKey, true, c.mods, false), HostAction::None) << c.key;
    EXPECT_EQ(page.keys.size(), 1u) << c.key;
  }
}

// F3 switches the progress view in the window and the page alike; neither its press, its repeat
// nor its release reaches the game.
TEST(HostInput, F3SwitchesTheProgressViewInEveryHost) {
  const int f3 = findHostKey("F3");
  for (const InputOptions& options : {windowOptions(), pageOptions()}) {
    Rig rig;
    HostInput in(options);
    EXPECT_EQ(in.key(rig.machine, f3, true, {}, false), HostAction::ToggleProgress);
    EXPECT_EQ(in.key(rig.machine, f3, true, {}, true), HostAction::None);
    EXPECT_EQ(in.key(rig.machine, f3, false, {}, false), HostAction::None);
    EXPECT_TRUE(rig.keys.empty());
  }
}

// Pointer motion counts only while the host holds the pointer; a drag (a finger on the picture)
// whenever the program flies. Both go through the one sensitivity rule.
TEST(HostInput, PointerMotionNeedsThePointerADragOnlyTheFlight) {
  struct Case {
    const char* what;
    bool flying, held;
    MotionKind kind;
    int16_t dx;  // driver units moved by 3 screen pixels across
  };
  const Case cases[] = {
      {"pointer held", true, true, MotionKind::Pointer, 12},
      {"pointer free while flying", true, false, MotionKind::Pointer, 0},
      {"drag while flying", true, false, MotionKind::Drag, 12},
      {"drag at a picture", false, false, MotionKind::Drag, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    HostInput in(pageOptions());
    in.setMotionScale(2.0, 2.0);  // two host pixels a screen pixel
    in.setFlying(c.flying);
    in.pointerHeld(c.held);
    const int16_t x0 = rig.machine.mouse().x();
    in.motion(rig.machine, 6.0, 0.0, c.kind);
    EXPECT_EQ(rig.machine.mouse().x() - x0, c.dx) << c.what;
  }
}

// The driver's buttons are the pointer's, the controllers' and the held ones together; a click
// that captures the pointer again is none of the game's, a held button always is.
TEST(HostInput, TheButtonsOfEverySourceTogether) {
  Rig rig;
  HostInput in(windowOptions());
  in.setFlying(true);
  in.pointerHeld(true);
  in.mouseButton(rig.machine, MouseButton::Left, true);
  EXPECT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton);
  in.padButton(rig.machine, 7, PadButton::RightShoulder, true);
  EXPECT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton | platform::kRightButton);
  in.mouseButton(rig.machine, MouseButton::Left, false);
  EXPECT_EQ(rig.machine.mouse().buttons(), platform::kRightButton);
  in.padGone(rig.machine, 7);
  EXPECT_EQ(rig.machine.mouse().buttons(), 0);

  in.pointerHeld(false);  // Ctrl+F10, say
  in.mouseButton(rig.machine, MouseButton::Left, true);
  EXPECT_EQ(rig.machine.mouse().buttons(), 0) << "the click that captures";
  EXPECT_TRUE(in.wantsPointer());
  in.heldButtons(rig.machine, platform::kRightButton);
  EXPECT_EQ(rig.machine.mouse().buttons(), platform::kRightButton);
}

// Losing the focus lets go of the pointer's buttons (their releases go elsewhere), in the window
// and the page alike; a controller's stay its own.
TEST(HostInput, LosingTheFocusLetsGoOfThePointersButtons) {
  for (const InputOptions& o : {windowOptions(), pageOptions()}) {
    Rig rig;
    HostInput in(o);
    in.setFlying(true);
    in.pointerHeld(true);
    in.mouseButton(rig.machine, MouseButton::Right, true);
    in.padButton(rig.machine, 0, PadButton::LeftShoulder, true);
    ASSERT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton | platform::kRightButton);
    in.setFocused(rig.machine, false);
    in.pointerHeld(false);
    EXPECT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton);
    in.setFocused(rig.machine, true);
    in.mouseButton(rig.machine, MouseButton::Left, true);  // the click that captures again
    in.pointerHeld(true);
    in.mouseButton(rig.machine, MouseButton::Right, false);  // the release that went elsewhere
    EXPECT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton);
    in.padButton(rig.machine, 0, PadButton::LeftShoulder, false);
    in.mouseButton(rig.machine, MouseButton::Left, false);
    EXPECT_EQ(rig.machine.mouse().buttons(), 0);
  }
}

// The window steers with a stick only while it holds the pointer; the page whenever the program
// flies (its pointer lock needs a click a player with a controller may never make).
TEST(HostInput, WhenTheStickSteers) {
  struct Case {
    const char* what;
    InputOptions options;
    bool flying, held;
    bool moves;
  };
  const Case cases[] = {
      {"window, captured", windowOptions(), true, true, true},
      {"window, flying without the pointer", windowOptions(), true, false, false},
      {"page, flying without the lock", pageOptions(), true, false, true},
      {"page, at a picture", pageOptions(), false, false, false},
  };
  for (const Case& c : cases) {
    Rig rig;
    HostInput in(c.options);
    in.setFlying(c.flying);
    in.pointerHeld(c.held);
    in.padAxis(rig.machine, 0, PadAxis::LeftX, 32767);
    in.restartSteering(0);
    const int16_t x0 = rig.machine.mouse().x();
    in.steer(rig.machine, platform::kPitHz / 30);
    EXPECT_EQ(rig.machine.mouse().x() != x0, c.moves) << c.what;
  }
}

// Each control of a touch screen gives its mouse buttons or its key, held from the first finger
// on it to the last one lifted; a finger on the picture steers in flight and clicks at the waits.
TEST(HostInput, TouchControlsGiveTheirButtonsAndKeys) {
  struct Case {
    TouchControl control;
    bool flying;
    uint16_t buttons;
    const char* key;  // "" for none
  };
  constexpr uint16_t kBoth = platform::kLeftButton | platform::kRightButton;
  const Case cases[] = {
      {TouchControl::Picture, true, 0, ""},
      {TouchControl::Picture, false, platform::kLeftButton, ""},
      {TouchControl::Climb, true, platform::kLeftButton, ""},
      {TouchControl::Descend, true, platform::kRightButton, ""},
      {TouchControl::Gun, true, kBoth, ""},
      {TouchControl::Rockets, true, 0, "Enter"},
      {TouchControl::Bomb, true, 0, "Space"},
      {TouchControl::Missile, true, 0, "KP1"},
      {TouchControl::Help, true, 0, "KP5"},
      {TouchControl::Menu, true, 0, "Escape"},
      {TouchControl::Sound, false, 0, "S"},
      {TouchControl::PlayOn, false, 0, "P"},
      {TouchControl::Keys, false, 0, "H"},
      {TouchControl::Quit, false, 0, "Q"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(static_cast<int>(c.control));
    Rig rig;
    HostInput in(pageOptions());
    in.setFlying(c.flying);
    in.touch(rig.machine, c.control, true);
    EXPECT_EQ(rig.machine.mouse().buttons(), c.buttons) << what;
    // A second finger on the same control, then the first lifted: still held.
    in.touch(rig.machine, c.control, true);
    in.touch(rig.machine, c.control, false);
    EXPECT_EQ(rig.machine.mouse().buttons(), c.buttons) << what;
    in.touch(rig.machine, c.control, false);
    EXPECT_EQ(rig.machine.mouse().buttons(), 0) << what;
    const std::vector<std::string> keys =
        *c.key ? std::vector<std::string>{std::string("+") + c.key, std::string("-") + c.key}
               : std::vector<std::string>{};
    EXPECT_EQ(rig.keys, keys) << what;
  }
}

// A finger on the picture steers in flight, clicks where a click is taken (and at the menu, which
// ignores it), and types Space at a text screen that waits for a key only (the stop for a missing
// file): "Tap to go on" goes on there too.
TEST(HostInput, AFingerOnThePictureIsWhatTheWaitTakes) {
  struct Case {
    bool flying, waiting, clicks, graphics;
    PictureTouch expected;
  } cases[] = {
      {true, false, false, true, PictureTouch::Steers},
      {false, true, true, true, PictureTouch::Clicks},     // a title picture
      {false, true, false, true, PictureTouch::Clicks},    // the menu: its own buttons choose
      {false, true, true, false, PictureTouch::Clicks},    // a text screen taking a click
      {false, true, false, false, PictureTouch::Types},    // a stop: a key only
      {false, false, false, false, PictureTouch::Clicks},  // between waits
  };
  for (const Case& c : cases)
    EXPECT_EQ(pictureTouchFor(c.flying, c.waiting, c.clicks, c.graphics), c.expected)
        << c.flying << c.waiting << c.clicks << c.graphics;

  Rig rig;
  HostInput in(pageOptions());
  in.setFlying(false);
  rig.machine.beginInputWait(false);  // the text screen, a key only
  in.touch(rig.machine, TouchControl::Picture, true);
  EXPECT_EQ(rig.machine.mouse().buttons(), 0);
  rig.machine.endInputWait();  // the key ended the wait before the finger is lifted
  in.touch(rig.machine, TouchControl::Picture, false);
  EXPECT_EQ(rig.keys, (std::vector<std::string>{"+Space", "-Space"}));
}

// The buttons the program reads from the mouse driver now (a press since the last read counts).
uint16_t readButtons(platform::Machine& m) {
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
  m.mouse().read(buttons, x, y);
  return buttons;
}

// Several fingers: steering with one while another holds the gun; a tap pressed and lifted
// between two reads of the driver is a click the program sees; a finger that went down at a
// picture keeps its click when the flight begins under it, and one that went down in flight
// never clicks.
TEST(HostInput, FingersTogetherAndTapsBetweenReads) {
  Rig rig;
  HostInput in(pageOptions());
  in.setMotionScale(2.0, 2.0);
  in.setFlying(true);
  in.touch(rig.machine, TouchControl::Gun, true);
  in.touch(rig.machine, TouchControl::Picture, true);
  const int16_t x0 = rig.machine.mouse().x(), y0 = rig.machine.mouse().y();
  in.motion(rig.machine, -6.0, 4.0, MotionKind::Drag);
  EXPECT_EQ(rig.machine.mouse().x() - x0, -12);
  EXPECT_EQ(rig.machine.mouse().y() - y0, 4);
  EXPECT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton | platform::kRightButton);
  in.touch(rig.machine, TouchControl::Gun, false);
  readButtons(rig.machine);
  EXPECT_EQ(readButtons(rig.machine), 0) << "the steering finger holds no button";
  in.touch(rig.machine, TouchControl::Picture, false);

  // A tap between two reads.
  in.setFlying(false);
  in.touch(rig.machine, TouchControl::Picture, true);
  in.touch(rig.machine, TouchControl::Picture, false);
  EXPECT_EQ(readButtons(rig.machine), platform::kLeftButton) << "seen by this read";
  EXPECT_EQ(readButtons(rig.machine), 0) << "over by the next";

  // Down at a picture, the flight begins, lifted: the press was the picture's click.
  in.touch(rig.machine, TouchControl::Picture, true);
  in.setFlying(true);
  EXPECT_EQ(rig.machine.mouse().buttons(), platform::kLeftButton);
  in.touch(rig.machine, TouchControl::Picture, false);
  EXPECT_EQ(rig.machine.mouse().buttons(), 0);

  // Cut off: every finger lifted, every key let go.
  rig.keys.clear();
  in.touch(rig.machine, TouchControl::Climb, true);
  in.touch(rig.machine, TouchControl::Bomb, true);
  in.touchGone(rig.machine);
  EXPECT_EQ(rig.machine.mouse().buttons(), 0);
  EXPECT_EQ(rig.keys, (std::vector<std::string>{"+Space", "-Space"}));
}

}  // namespace
}  // namespace zx::host
