// Enemy craft and tanks: the waves, the formation and the two tanks, drawn at their depth.
#pragma once

#include <cstdint>
#include <string_view>

namespace zx {

struct Sortie;

// Once per frame while no blast sequence runs: drift and depth changes, then whatever the
// current stretch of the flight shows.
void RunEnemyWaves(Sortie& so);
// Draws one craft or tank, records its box, marks the depth match and tests the collision.
// Returns the new `enemyAnchor`.
uint16_t DrawEnemyCraft(Sortie& so, std::string_view name, int16_t x, int16_t y);

}  // namespace zx
