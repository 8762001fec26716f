// The pictures around the game: the intro that fades in and out before the first flight, and the
// title picture shown once at the end of the first take-off.
#pragma once

namespace zx {

struct Game;

void Intro(Game& game);
void ShowTitlePicture(Game& game);

}  // namespace zx
