// The player's helicopter: the take-off zoom, the animation and drawing, and the steering.
#pragma once

#include <cstdint>

namespace zx {

struct Game;
struct Sortie;

void TakeoffStep(Sortie& so);
void AnimateAndDrawHelicopter(Sortie& so);
void SteerHelicopter(Sortie& so);

// Moves the mouse driver to the game's steering position (it sends mouseX div 2 and mouseY div 4,
// which the next read divides by 4 and 2 again), so the helicopter keeps that position.
void FollowSteeringWithMouse(Game& game);

}  // namespace zx
