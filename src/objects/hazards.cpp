// STUB: replaced by the hazards work.
#include "objects/hazards.h"

namespace zx {
void DrawClouds(Sortie&, uint16_t, int16_t, int16_t) {}
void FireFlak(Sortie&) {}
void DrawGroundToAir(Sortie&, int16_t, int16_t) {}
void DrawBlastSequence(Sortie&, int16_t) {}
}  // namespace zx
