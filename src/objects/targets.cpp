// STUB: replaced by the combat work.
#include "objects/targets.h"

namespace zx {
void TestTargetHit(Sortie&, int16_t, int16_t) {}
void DrawTargetBlast(Sortie&, int16_t, ZoneTarget) {}
void DrawTargetSmoke(Sortie&, int16_t, ZoneTarget) {}
void DrawSmokeOverTargets(Sortie&) {}
std::string BlastFrameName(int16_t) { return "orb12ex1.vcx"; }
std::string SmokeFrameName(int16_t) { return "smoke1.vcx"; }
}  // namespace zx
