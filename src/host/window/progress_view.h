// The flight's progress in the window: a few short lines in the game's 8 x 8 font. Where the
// window has a bar beside the picture wide or tall enough (a wide window, fullscreen on a wide
// screen), they are drawn there, in the window's own pixels; otherwise over the top left corner of
// the host's copy of the picture, on a darkened box. Either way never into video memory, and
// screenshots never have it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/window/view_geometry.h"

namespace zx::host {

// Draws `lines` over `pixels` (w x h, 0x00RRGGBB, rows top to bottom) from the top left corner,
// in white in the 8 x 8 font, its pixels doubled on the 640 x 400 text screen; the box under
// them darkened to a quarter. Lines that do not fit are left out.
void drawProgress(const std::vector<std::string>& lines, uint32_t* pixels, int w, int h);

// A small picture the presenter draws in the window's bars, in window pixels.
struct BarPicture {
  ViewRect at;                   // where in the window: at.w x at.h pixels
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

// Where a w x h box goes in the bars round `picture` (in a winW x winH window), `margin` pixels
// clear of the picture and of the window's edges: the top of the left bar when it is wide
// enough, else the left of the bottom bar, else of the top bar; nothing when no bar holds it.
std::optional<ViewRect> placeInBars(ViewRect picture, int winW, int winH, int w, int h, int margin);

// The lines as a box in the bars round `picture`: the font's pixels as large as the picture's
// own (one screen pixel of the 320 x 200 picture), or smaller down to one window pixel where a
// bar holds only that; nothing when no bar holds all the lines even so.
std::optional<BarPicture> progressInBars(const std::vector<std::string>& lines, ViewRect picture,
                                         int winW, int winH);
// The same drawn into `bar`, whose pixels keep their room from one frame to the next; false, and
// `bar` left as it was, when no bar holds the lines.
bool progressInBars(const std::vector<std::string>& lines, ViewRect picture, int winW, int winH,
                    BarPicture& bar);

}  // namespace zx::host
