// The player's helicopter: the take-off zoom, the animation and drawing, and the steering.
#pragma once

#include <cstdint>

namespace zx {

struct Game;
struct Sortie;

void TakeoffStep(Sortie& so);
void AnimateAndDrawHelicopter(Sortie& so);
void SteerHelicopter(Sortie& so);

// True when a point lies strictly inside the helicopter's box on both axes. The point is signed
// and the box's words unsigned, so a negative point is never inside.
bool InsideHelicopterBox(const Sortie& so, int32_t row, int32_t column);
// The helicopter is hit: it is lost, and `cause` names what hit it for the loss message.
void LoseHelicopter(Sortie& so, uint8_t& cause);
// Moves the mouse driver to the game's steering position (it sends mouseX div 2 and mouseY div 4,
// which the next read divides by 4 and 2 again), so the helicopter keeps that position.
void FollowSteeringWithMouse(Game& game);

}  // namespace zx
