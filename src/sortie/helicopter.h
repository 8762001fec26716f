// The player's helicopter: the take-off zoom, the animation and drawing, and the steering.
#pragma once

namespace zx {

struct Sortie;

void TakeoffStep(Sortie& so);
void AnimateAndDrawHelicopter(Sortie& so);
void SteerHelicopter(Sortie& so);

}  // namespace zx
