// Hazards (clouds and artillery puffs, flak, the ground-to-air missile) and the blast sequence.
#pragma once

#include <cstdint>

namespace zx {

struct Sortie;

void DrawClouds(Sortie& so, uint16_t s, int16_t a, int16_t b);
void FireFlak(Sortie& so);
void DrawGroundToAir(Sortie& so, int16_t s, int16_t b);
void DrawBlastSequence(Sortie& so, int16_t step);

}  // namespace zx
