// The window host: an SDL2 window showing the 320 x 200 screen with the VGA monitor's 4:3 shape,
// the pointer and keyboard as the PC's mouse and keyboard, the speaker on the audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host_outputs.h"
#include "host/window/window_options.h"
#include "platform/host.h"

namespace zx::host {

class SdlHostBase : public platform::Host {
 public:
  HostOutputs outputs;
};

// Opens the window and the audio device; nullptr with a message when there is no display.
// `dataDir`: the game's data directory, where the window finds its icon.
std::unique_ptr<SdlHostBase> makeSdlHost(const WindowOptions& options, const std::string& dataDir,
                                         std::string& error);

}  // namespace zx::host
