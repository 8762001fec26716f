// The speaker's sound effects: single tones held by waits inside the frame.
#pragma once

namespace zx {

struct Sortie;

void PlayShotTone(Sortie& so);
void PlayBombTone(Sortie& so);
void PlayMissileTone(Sortie& so);
void PlayBlastNoise(Sortie& so);

}  // namespace zx
