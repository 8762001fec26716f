// The helicopter's weapons: gun bursts, rocket salvos, missiles and bombs.
#pragma once

#include <cstdint>

namespace zx {

struct Sortie;

void FireGunBurst(Sortie& so);
void AdvanceRockets(Sortie& so);
void AdvanceMissile(Sortie& so);

enum class WeaponHit { None, Enemy, Launcher };

// The hit test of a gun or rocket pixel written at the low 16 bits of the position `p`: first the
// enemy box (for the gun only within its depth window), then the launcher box, all bounds
// exclusive. An enemy hit sets `blastSequence`, a launcher hit `launcherHit`.
WeaponHit WeaponHitAt(Sortie& so, int32_t p, bool gun);

}  // namespace zx
