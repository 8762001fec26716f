// The helicopter's weapons: gun bursts, rocket salvos, missiles and bombs.
#pragma once

namespace zx {

struct Sortie;

void FireGunBurst(Sortie& so);
void AdvanceRockets(Sortie& so);
void AdvanceMissile(Sortie& so);

}  // namespace zx
