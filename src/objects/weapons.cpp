// STUB: replaced by the combat work.
#include "objects/weapons.h"

namespace zx {
void FireGunBurst(Sortie&) {}
void AdvanceRockets(Sortie&) {}
void AdvanceMissile(Sortie&) {}
}  // namespace zx
