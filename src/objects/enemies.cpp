// STUB: replaced by the combat work.
#include "objects/enemies.h"

namespace zx {
void RunEnemyWaves(Sortie&) {}
uint16_t DrawEnemyCraft(Sortie&, std::string_view, int16_t, int16_t) { return 0; }
}  // namespace zx
