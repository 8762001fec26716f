// A short note (a screenshot saved, the pointer released) shown for a moment over the picture
// the window presents, so that it is seen in fullscreen too, where the title bar is not. Drawn
// over the host's copy of the picture, never into video memory. No window system here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zx::host {

// The note cut into lines of at most `maxChars` characters, at spaces where it can; a word longer
// than a line keeps its end ("...shots/zephraxon-20261220-173500.png"). At most `maxLines`
// lines: the last of them ends in "..." when there was more.
std::vector<std::string> wrapNote(std::string_view text, size_t maxChars, size_t maxLines);

// Draws `text` over `pixels` (w x h, 0x00RRGGBB, rows top to bottom): a band across the bottom,
// the picture under it darkened to a quarter, the note's lines centred in it in white, in the
// 8 x 8 font, its pixels doubled on the 640 x 400 text screen (so the note is the same size on
// both screens). A picture narrower than one character is left as it is.
void drawNote(std::string_view text, uint32_t* pixels, int w, int h);

}  // namespace zx::host
