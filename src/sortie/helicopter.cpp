#include "sortie/helicopter.h"

#include <array>
#include <string_view>

#include "game/game.h"
#include "game/sortie.h"
#include "input/mouse.h"
#include "objects/heli_box.h"
#include "platform/wrap16.h"
#include "screens/intro.h"
#include "video/pictures.h"
#include "video/streamed_sprite.h"

namespace zx {

namespace {
// Animation frames by frame index after it has been advanced; index 1 is only the frame opened
// when the game starts, since the index goes from 4 back to 1 and is advanced again at once.
constexpr std::array<std::string_view, 5> kHeliFrames = {"", "orbc62.vcx", "cop1.vcx", "orbc66.vcx",
                                                         "orbc63.vcx"};
}  // namespace

void TakeoffStep(Sortie& so) {
  Game& g = so.game;
  const int16_t a = so.takeoffZoom;
  // The take-off picture is mirrored: bands go upwards, columns leftwards.
  SpriteVisit visit;
  streamSprite(
      so, so.heli, a, [a](int16_t i, int16_t j) { return 31980 - screenOffset(i, j) - 4 * a; },
      visit);
  if (so.frameCounter > 5) {
    so.takeoffZoom =
        static_cast<uint8_t>(so.takeoffClimbing ? so.takeoffZoom + 1 : so.takeoffZoom - 1);
    so.scrollRow += 1;
  }
  if (so.frameCounter > 25) so.takeoffClimbing = 1;
  if (so.takeoffZoom > 26) {
    so.takeoffZoom = 1;
    so.takeoffPhase = 0;
    so.heliScale = 8;
    g.mouseX = 100;
    g.mouseY = 100;
    FollowSteeringWithMouse(g);
    if (so.firstTakeoff) {
      ShowTitlePicture(g);
      so.firstTakeoff = 0;
    }
    g.keyboard.install();
  }
}

void AnimateAndDrawHelicopter(Sortie& so) {
  Game& g = so.game;
  so.heliFrameIndex = static_cast<uint8_t>(so.heliFrameIndex + 1);
  const size_t index = so.heliFrameIndex < kHeliFrames.size() ? so.heliFrameIndex : 1;
  OpenHeliFrameFile(so, kHeliFrames[index], true);
  if (so.heliFrameIndex >= 4) so.heliFrameIndex = 1;

  const int32_t hH = heliDrawnHeight(so);
  const int32_t hW = heliDrawnWidth(so);
  const int32_t negY320 = wrapInt16(screenOffset(so.heliNegY));  // a signed 16-bit product
  so.gunOrigin = wrapUint16(64000 - screenOffset(hH, -(hW / 2)) - negY320 - so.heliNegX);

  if (!g.heliLost && !so.takeoffPhase) {
    SpriteVisit visit{0, 0, so.heliLastOffset};
    const int32_t negX = so.heliNegX, negY = so.heliNegY;
    streamSprite(
        so, so.heli, so.heliScale,
        [negX, negY](int16_t i, int16_t j) {
          return 64000 - screenOffset(i, -j) - screenOffset(negY, negX);
        },
        visit);
    so.heliLastOffset = visit.offset;
  }
  const uint16_t last = so.heliLastOffset;
  so.heliRight = wrapUint16(last % 320u);
  so.heliTop = wrapUint16(last / 320u);
  so.heliLeft = wrapUint16(so.heliRight - hW);
  so.heliBottom = wrapUint16(so.heliTop + hH);
}

void SteerHelicopter(Sortie& so) {
  Game& g = so.game;
  ReadMouse(g.machine, so.mouseButtons, g.mouseX, g.mouseY);
  g.mouseX = wrapInt16(g.mouseX / 4);
  g.mouseY = wrapInt16(g.mouseY / 2);
  const int16_t hW = heliDrawnWidth(so);
  const int16_t hH = heliDrawnHeight(so);
  if (g.mouseX > 255 - hW) g.mouseX = wrapInt16(255 - hW);
  if (g.mouseY > 200) g.mouseY = 200;
  if (g.mouseY < hH + 1) g.mouseY = wrapInt16(hH + 1);
  if (g.mouseX < -65) g.mouseX = -65;
  if (so.mouseButtons == 1 && so.heliScale < 34) so.heliScale = wrapInt16(so.heliScale + 1);
  if (so.mouseButtons == 2 && so.heliScale > 2) so.heliScale = wrapInt16(so.heliScale - 1);
  so.heliNegX = wrapInt16(-g.mouseX);
  so.heliNegY = wrapInt16(-g.mouseY);
  const int16_t newH = heliDrawnHeight(so);
  if (g.mouseY > 1 && g.mouseY < 20) so.scrollRow += 1;
  if (g.mouseY < 200) so.scrollRow -= 1;
  if (so.heliNegY > newH - 30) so.scrollRow += 1;
  if (so.mouseButtons == 3) so.gunFiring = 1;
}

void FollowSteeringWithMouse(Game& game) {
  SetMousePosition(game.machine, wrapInt16(game.mouseX / 2), wrapInt16(game.mouseY / 4));
}

}  // namespace zx
