/*
 * Moves, scales and draws the helicopter, first through the take-off zoom and then under the
 * mouse. The position lives twice, in the game's mouseX and mouseY and negated in negX and negY;
 * steering sets both, and drawing reads the negated pair. Drawing also leaves behind the gun's
 * origin and the helicopter's box on the screen, worked out from the last offset drawn.
 */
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

// Draws with the zoom as it stood on entry, then changes it. Through frame 5 it holds, then it
// shrinks by one a frame until takeoffClimbing is set, and grows until it passes 26, which ends
// the take-off.
void TakeoffStep(Sortie& so) {
  Game& g = so.game;
  const int16_t a = so.helicopter.takeoffZoom;
  // The take-off picture is mirrored: bands go upwards, columns leftwards.
  SpriteVisit visit;
  streamSprite(
      so, so.heliFrame, a, [a](int16_t i, int16_t j) { return 31980 - screenOffset(i, j) - 4 * a; },
      visit);
  if (so.frameCounter > 5) {
    so.helicopter.takeoffZoom =
        static_cast<uint8_t>(so.helicopter.takeoffClimbing ? so.helicopter.takeoffZoom + 1
                                                           : so.helicopter.takeoffZoom - 1);
    so.scrollRow += 1;
  }
  // Set after this frame's zoom step, so frame 26 still shrinks and frame 27 is the first to grow.
  if (so.frameCounter > 25) so.helicopter.takeoffClimbing = 1;
  if (so.helicopter.takeoffZoom > 26) {
    so.helicopter.takeoffZoom = 1;
    so.helicopter.takeoffPhase = 0;
    so.helicopter.scale = 8;
    // The mouse has to be moved along with the position, or the next SteerHelicopter would read
    // the old place back.
    g.mouseX = 100;
    g.mouseY = 100;
    FollowSteeringWithMouse(g);
    if (so.helicopter.firstTakeoff) {
      ShowTitlePicture(g);
      so.helicopter.firstTakeoff = 0;
    }
    g.keyboard.install();
  }
}

// From index 1 the cycle opens entries 2, 3 and 4, then starts over. The file is opened and the
// box worked out even when nothing is drawn.
void AnimateAndDrawHelicopter(Sortie& so) {
  Game& g = so.game;
  so.helicopter.frameIndex = static_cast<uint8_t>(so.helicopter.frameIndex + 1);
  const size_t index = so.helicopter.frameIndex < kHeliFrames.size() ? so.helicopter.frameIndex : 1;
  OpenHeliFrameFile(so, kHeliFrames[index], true);
  if (so.helicopter.frameIndex >= 4) so.helicopter.frameIndex = 1;

  const int32_t hH = heliDrawnHeight(so);
  const int32_t hW = heliDrawnWidth(so);
  const int32_t negY320 = wrapInt16(screenOffset(so.helicopter.negY));  // a signed 16-bit product
  // The sum is meant to wrap at 65536: with mouseX and mouseY at 100, 64000 + 32000 + 100 becomes
  // 30564, row 95 and column 164. The drawn height is taken off and half the width added, for the
  // top middle.
  so.helicopter.gunOrigin =
      wrapUint16(64000 - screenOffset(hH, -(hW / 2)) - negY320 - so.helicopter.negX);

  if (!g.heliLost && !so.helicopter.takeoffPhase) {
    // Starts from the previous offset, because visit.offset is copied back afterwards.
    SpriteVisit visit{0, 0, so.helicopter.lastOffset};
    const int32_t negX = so.helicopter.negX, negY = so.helicopter.negY;
    streamSprite(
        so, so.heliFrame, so.helicopter.scale,
        [negX, negY](int16_t i, int16_t j) {
          return 64000 - screenOffset(i, -j) - screenOffset(negY, negX);
        },
        visit);
    so.helicopter.lastOffset = visit.offset;
  }
  // Offset 30564 gives top 95 and right 164; a width of 40 puts left at 124. A right edge smaller
  // than the width wraps left round to a large number.
  const uint16_t last = so.helicopter.lastOffset;
  so.helicopter.right = wrapUint16(last % 320u);
  so.helicopter.top = wrapUint16(last / 320u);
  so.helicopter.left = wrapUint16(so.helicopter.right - hW);
  so.helicopter.bottom = wrapUint16(so.helicopter.top + hH);
}

void SteerHelicopter(Sortie& so) {
  Game& g = so.game;
  ReadMouse(g.machine, so.helicopter.mouseButtons, g.mouseX, g.mouseY);
  g.mouseX = wrapInt16(g.mouseX / 4);
  g.mouseY = wrapInt16(g.mouseY / 2);
  const int16_t hW = heliDrawnWidth(so);
  const int16_t hH = heliDrawnHeight(so);
  // These limits use the size before this frame's scaling. The lower limit on mouseY is applied
  // after the upper one, so it wins.
  if (g.mouseX > 255 - hW) g.mouseX = wrapInt16(255 - hW);
  if (g.mouseY > 200) g.mouseY = 200;
  if (g.mouseY < hH + 1) g.mouseY = wrapInt16(hH + 1);
  if (g.mouseX < -65) g.mouseX = -65;
  // Both buttons together read as 3, which fires the gun and leaves the scale alone.
  if (so.helicopter.mouseButtons == 1 && so.helicopter.scale < 34)
    so.helicopter.scale = wrapInt16(so.helicopter.scale + 1);
  if (so.helicopter.mouseButtons == 2 && so.helicopter.scale > 2)
    so.helicopter.scale = wrapInt16(so.helicopter.scale - 1);
  so.helicopter.negX = wrapInt16(-g.mouseX);
  so.helicopter.negY = wrapInt16(-g.mouseY);
  const int16_t newH = heliDrawnHeight(so);
  // The steps add up: with mouseY at 15 and newH at 10 all three apply, +1 in total; at 25 only
  // the middle one does, -1.
  if (g.mouseY > 1 && g.mouseY < 20) so.scrollRow += 1;
  if (g.mouseY < 200) so.scrollRow -= 1;
  if (so.helicopter.negY > newH - 30) so.scrollRow += 1;
  if (so.helicopter.mouseButtons == 3) so.weapons.gunFiring = 1;
}

// Whole division drops the remainder, so 101 is sent like 100, as 50 and 25.
void FollowSteeringWithMouse(Game& game) {
  SetMousePosition(game.machine, wrapInt16(game.mouseX / 2), wrapInt16(game.mouseY / 4));
}

}  // namespace zx
