#include "objects/heli_box.h"

#include "game/game.h"
#include "game/sortie.h"
#include "platform/wrap16.h"

namespace zx {

int16_t heliDrawnHeight(const Sortie& so) {
  return wrapInt16(wrapInt16(so.heli.height) / so.heliScale);
}
int16_t heliDrawnWidth(const Sortie& so) {
  return wrapInt16(wrapInt16(so.heli.width) / so.heliScale);
}

bool InsideHelicopterBox(const Sortie& so, int32_t row, int32_t column) {
  return so.heliTop < row && row < so.heliBottom && so.heliLeft < column && column < so.heliRight;
}

void LoseHelicopter(Sortie& so, uint8_t& cause) {
  so.game.heliLost = 1;
  cause = 1;
}

}  // namespace zx
