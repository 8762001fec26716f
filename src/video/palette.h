// The palette file, the DAC and the fades between black and a palette.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/game.h"

namespace zx {

// Reads a palette file of 6 to 768 bytes, a multiple of 3, into `palette`; a file of any other
// size, or one that cannot be opened, leaves the palette unchanged.
void LoadPaletteFile(Game& game, Palette& palette, std::string_view name);
// Sets all 256 DAC entries at once from the table.
void SetDacPalette(Game& game, const Palette& palette);
// steps + 1 loads of the DAC, one per vertical retrace, from black up to the palette or back.
void FadeIn(Game& game, uint16_t steps, const Palette& palette);
void FadeOut(Game& game, uint16_t steps, const Palette& palette);

}  // namespace zx
