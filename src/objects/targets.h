// Ground targets: the hit test, explosions and smoke over a target, and the picture choosers.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"

namespace zx {

struct Sortie;

void TestTargetHit(Sortie& so, int16_t x, int16_t y);
void DrawTargetBlast(Sortie& so, int16_t n, ZoneTarget target);
void DrawTargetSmoke(Sortie& so, int16_t n, ZoneTarget target);
void DrawSmokeOverTargets(Sortie& so);
std::string BlastFrameName(int16_t n);
std::string SmokeFrameName(int16_t n);

}  // namespace zx
