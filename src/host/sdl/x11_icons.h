// The window's icon at every size on X11, where SDL gives the window system only one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace zx::host {

// Sets the window's _NET_WM_ICON to `iconList` (host/window/window_icon.h's iconListOf), through
// the X connection SDL opened. False, changing nothing, when the window is not on X11.
bool setX11WindowIcons(SDL_Window* window, const std::vector<uint32_t>& iconList);

}  // namespace zx::host
