// The window host: an SDL2 window showing the 320 x 200 screen with the VGA monitor's 4:3 shape,
// the pointer and keyboard as the PC's mouse and keyboard, the speaker on the audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host_outputs.h"
#include "host/key_bindings.h"
#include "host/screen_filter.h"
#include "platform/host.h"

namespace zx::host {

// How the window shows the screen: SDL's renderer (the graphics processor), the window surface
// (converted and scaled by this program), or whichever suits the machine: the renderer when it
// draws with a graphics processor, else the surface.
enum class PresentPath { Auto, Renderer, Surface };

struct SdlOptions {
  uint32_t fps = 30;  // frames of the game loop per second; 0: no pacing
  int scale = 3;      // initial window size as a multiple of 320 x 240
  bool fullscreen = false;
  // --scale or --fullscreen given on the command line: the window opens as they say, not as it
  // was remembered.
  bool placementGiven = false;
  bool aspect43 = true;  // each pixel 1.2 times as tall as wide
  bool integerScaling = false;
  bool pauseWhenInactive = true;  // the clock, the frames and the sound stop in the background
  double mouseSensitivity = 1.0;
  float volume = 0.25f;
  uint32_t audioBufferFrames = 1024;
  std::vector<KeyBinding> bindings;  // over the default bindings
  ScreenFilter filter = ScreenFilter::None;
  bool filterScreenshots = false;           // F12's 4:3 picture through the filter
  PresentPath present = PresentPath::Auto;  // the environment's ZEPHRAXON_PRESENT overrides it
};

class SdlHostBase : public platform::Host {
 public:
  HostOutputs outputs;
};

// Opens the window and the audio device; nullptr with a message when there is no display.
std::unique_ptr<SdlHostBase> makeSdlHost(const SdlOptions& options, std::string& error);

}  // namespace zx::host
