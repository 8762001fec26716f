// What the objects know of the helicopter: its drawn size, its box, and its loss.
#pragma once

#include <cstdint>

namespace zx {

struct Game;
struct Helicopter;
struct Sortie;

// The drawn size of the helicopter at its current step.
int16_t heliDrawnHeight(const Sortie& so);
int16_t heliDrawnWidth(const Sortie& so);

// True when a point lies strictly inside the helicopter's box on both axes. The point is signed
// and the box's words unsigned, so a negative point is never inside.
bool InsideHelicopterBox(const Helicopter& heli, int32_t row, int32_t column);
// The helicopter is hit: it is lost, and `cause` names what hit it for the loss message.
void LoseHelicopter(Game& game, uint8_t& cause);

}  // namespace zx
