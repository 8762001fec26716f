// How the window shows the game and plays its sound: the one set of options that the command
// line, the settings file and the window host share. No window system here.
#pragma once

#include <cstdint>

namespace zx::host {

// How the window shows the screen: SDL's renderer (the graphics processor), the window surface
// (converted and scaled by this program), or whichever suits the machine: the renderer when it
// draws with a graphics processor, else the surface.
enum class PresentPath { Auto, Renderer, Surface };

struct WindowOptions {
  int scale = 3;         // initial window size as a multiple of 320 x 240
  bool aspect43 = true;  // each pixel 1.2 times as tall as wide
  bool integerScaling = false;
  bool fullscreen = false;
  uint32_t fps = 30;  // frames of the game loop per second; 0: no pacing
  double mouseSensitivity = 1.0;
  float volume = 0.25f;
  uint32_t audioBufferFrames = 1024;
  // Not a setting of the file: the environment's ZEPHRAXON_PRESENT overrides it.
  PresentPath present = PresentPath::Auto;
};

}  // namespace zx::host
