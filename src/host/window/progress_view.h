// The flight's progress shown over the host's copy of the picture: a few short lines in its top
// left corner, on a darkened box. The game's screen has no room beside the picture, so it is drawn
// over the copy the host presents, never into video memory, and screenshots never have it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zx::host {

// Draws `lines` over `pixels` (w x h, 0x00RRGGBB, rows top to bottom) from the top left corner,
// in white in the 8 x 8 font, its pixels doubled on the 640 x 400 text screen; the box under
// them darkened to a quarter. Lines that do not fit are left out.
void drawProgress(const std::vector<std::string>& lines, uint32_t* pixels, int w, int h);

}  // namespace zx::host
