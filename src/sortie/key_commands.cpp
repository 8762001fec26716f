#include "sortie/key_commands.h"

#include "game/game.h"
#include "game/sortie.h"
#include "input/mouse.h"
#include "platform/wrap16.h"
#include "screens/menu.h"
#include "sortie/helicopter.h"
#include "video/pictures.h"

namespace zx {

namespace {

constexpr int16_t kMaxScrollSpeed = 100;
constexpr int16_t kMinScrollSpeed = -10;
constexpr int16_t kSteerStep = 10;

}  // namespace

void RunKeyCommands(Sortie& so) {
  Game& g = so.game;
  KeyStateTable& k = g.keyboard.keys();
  const auto& pad = k.directionKeys;
  constexpr size_t kKeypad = 2;

  if (k.escapeKey) {
    // Quit leaves escapeKey set: the loop ends at the end of this frame.
    if (ShowMenu(g, "") == 1)
      g.quitRequested = 1;
    else
      k.escapeKey = 0;
  }
  if (k.enterKey) so.weapons.rocketsLive = 1;
  if (k.spaceKey) {
    so.weapons.missileNegX = so.helicopter.negX;
    so.weapons.missileNegY = so.helicopter.negY;
    so.weapons.missileLive = 1;
    so.weapons.bombMode = 1;
  }
  if (k.plusKey) {
    so.scrollSpeed = wrapInt16(so.scrollSpeed + 1);
    if (so.scrollSpeed > kMaxScrollSpeed) so.scrollSpeed = kMaxScrollSpeed;
  }
  if (k.minusKey) {
    so.scrollSpeed = wrapInt16(so.scrollSpeed - 2);
    if (so.scrollSpeed < kMinScrollSpeed) so.scrollSpeed = kMinScrollSpeed;
  }
  if (pad[5][kKeypad]) {
    // The keypad 5 flag stays set: the help shows again while the key is recorded as held.
    DrawPicture(g, "HELP1.VCX", 0, 0);
    g.keyboard.remove();
    WaitKeyOrClick(g.machine, g.mousePresent);
    g.keyboard.install();
  }
  if (pad[6][kKeypad]) {
    g.mouseX = wrapInt16(g.mouseX + kSteerStep);
    FollowSteeringWithMouse(g);
    so.helicopter.negX = wrapInt16(-g.mouseX);
  }
  if (pad[4][kKeypad]) {
    g.mouseX = wrapInt16(g.mouseX - kSteerStep);
    FollowSteeringWithMouse(g);
    so.helicopter.negX = wrapInt16(-g.mouseX);
  }
  if (pad[2][kKeypad]) {
    g.mouseY = wrapInt16(g.mouseY + kSteerStep);
    so.helicopter.negY = wrapInt16(-g.mouseY);
    FollowSteeringWithMouse(g);
  }
  if (pad[8][kKeypad]) {
    g.mouseY = wrapInt16(g.mouseY - kSteerStep);
    so.helicopter.negY = wrapInt16(-g.mouseY);
    FollowSteeringWithMouse(g);
  }
  if (pad[1][kKeypad]) {
    // A missile keeps bombMode as it was: with Space in the same frame it is a bomb.
    so.weapons.missileLive = 1;
    so.weapons.missileNegX = so.helicopter.negX;
    so.weapons.missileNegY = so.helicopter.negY;
  }
}

}  // namespace zx
