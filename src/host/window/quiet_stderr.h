// Standard error sent to /dev/null for a moment: the sound libraries below SDL print their own
// lines while they look for a device (eight "ALSA lib ... cannot find card" lines on a machine
// without a sound card); the game prints its own one clear line instead.
#pragma once

namespace zx::host {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();  // standard error is back
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real standard error, or -1 when it could not be set aside
};

}  // namespace zx::host
