// Whether the window has a display to open on, from the environment alone.
#pragma once

namespace zx::host {

// DISPLAY or WAYLAND_DISPLAY set and not empty, or a video driver chosen by hand (SDL_VIDEODRIVER,
// which may be one that needs neither). Without any of them SDL would fall back to its offscreen
// driver and the game would run where nobody can see it.
bool hasDisplay(const char* display, const char* waylandDisplay, const char* videoDriver);

}  // namespace zx::host
