/*
 * Computes the helicopter's drawn size, and gives enemies and hazards a point test whose success
 * they follow with the loss call.
 */
#include "objects/heli_box.h"

#include "game/game.h"
#include "game/sortie.h"
#include "platform/wrap16.h"

namespace zx {

// Division truncates: height 50 at scale 4 gives 12; scale must not be zero.
int16_t heliDrawnHeight(const Sortie& so) {
  return wrapInt16(wrapInt16(so.heliFrame.height) / so.helicopter.scale);
}
int16_t heliDrawnWidth(const Sortie& so) {
  return wrapInt16(wrapInt16(so.heliFrame.width) / so.helicopter.scale);
}

bool InsideHelicopterBox(const Helicopter& heli, int32_t row, int32_t column) {
  return heli.top < row && row < heli.bottom && heli.left < column && column < heli.right;
}

// Clears nothing, so hits from two hazards leave both causes set.
void LoseHelicopter(Game& game, uint8_t& cause) {
  game.heliLost = 1;
  cause = 1;
}

}  // namespace zx
