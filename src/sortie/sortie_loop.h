// The game itself: one call plays flight after flight until the player quits from the menu.
#pragma once

#include <cstdint>

namespace zx {

struct Game;
struct Sortie;

void RunSortie(Game& game);

// The parts of the game, for tests that drive the loop frame by frame.
void StartSortie(Sortie& so);
// One frame, its 24 steps; false when the loop ends after it.
bool RunFrame(Sortie& so);
void EndSortie(Sortie& so);

// Step 20: the terrain window moves by the scroll speed and wraps at both ends.
void ScrollTerrain(Sortie& so);

}  // namespace zx
