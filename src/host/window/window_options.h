// How the window shows the game and plays its sound: the one set of options that the command
// line, the settings file and the window host share. No window system here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "host/screen_filter.h"

namespace zx::host {

// How the window shows the screen: SDL's renderer (the graphics processor), the window surface
// (converted and scaled by this program), or whichever suits the machine: the renderer when it
// draws with a graphics processor, else the surface.
enum class PresentPath { Auto, Renderer, Surface };

struct WindowOptions {
  int scale = 3;             // initial window size as a multiple of 320 x 240
  bool scaleChosen = false;  // the player gave the scale; the default may shrink to fit quietly
  bool aspect43 = true;      // each pixel 1.2 times as tall as wide
  bool integerScaling = false;
  bool fullscreen = false;
  bool pauseWhenInactive = true;  // the clock, the frames and the sound stop in the background
  uint32_t fps = 30;              // frames of the game loop per second; 0: no pacing
  double mouseSensitivity = 1.0;
  float volume = 0.25f;
  uint32_t audioBufferFrames = 1024;
  std::vector<KeyBinding> bindings;  // the `bind` lines, in order, over the default bindings
  ScreenFilter filter = ScreenFilter::None;
  int filterStrength = kDefaultFilterStrength;  // percent, 0 to 100
  bool filterScreenshots = false;               // F12's 4:3 picture goes through the filter
  // The flight's progress beside the picture (F3 switches it) and its summary on the console at
  // the end of the game.
  bool progress = false;
  // Not settings of the file: --scale or --fullscreen given on the command line (the window
  // opens as they say, not as it was remembered), and the present path (the environment's
  // ZEPHRAXON_PRESENT overrides it).
  bool placementGiven = false;
  PresentPath present = PresentPath::Auto;
  // Where the window's timing is written at the end (ZEPHRAXON_TIMING_LOG, made absolute); ""
  // keeps none.
  std::string timingLogPath;
};

}  // namespace zx::host
