// Whether the window has a display to open on, from the environment and the video driver SDL
// chose.
#pragma once

#include <string>
#include <string_view>

namespace zx::host {

// DISPLAY or WAYLAND_DISPLAY set and not empty, or a video driver chosen by hand (SDL_VIDEODRIVER,
// which may be one that needs neither). Without any of them SDL would fall back to its offscreen
// driver and the game would run where nobody can see it.
bool hasDisplay(const char* display, const char* waylandDisplay, const char* videoDriver);

// Whether the video driver SDL started shows a window: its offscreen and dummy drivers show
// nothing, and are taken only when chosen by hand (SDL_VIDEODRIVER). SDL falls back to them when
// the display that is set cannot be reached (DISPLAY naming no server, WAYLAND_DISPLAY no socket).
bool driverShowsWindow(std::string_view driver, const char* videoDriver);

// Why there is no window when the display set cannot be reached: "no display (DISPLAY=:61
// cannot be reached)", "no display (neither DISPLAY=:61 nor WAYLAND_DISPLAY=w-1 can be
// reached)", the values quoted as excerpts.
std::string unreachableDisplay(const char* display, const char* waylandDisplay);

}  // namespace zx::host
