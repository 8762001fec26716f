// STUB: replaced by the sound work.
#include "objects/sound_effects.h"

namespace zx {
void PlayShotTone(Sortie&) {}
void PlayBombTone(Sortie&) {}
void PlayMissileTone(Sortie&) {}
void PlayBlastNoise(Sortie&) {}
}  // namespace zx
