// What a run writes besides its console: screenshots at chosen moments and the speaker as a WAV
// file. Shared by the window and the headless host.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/speaker_renderer.h"
#include "platform/wav_writer.h"

namespace zx::platform {
class Machine;
}

namespace zx::host {

struct ScreenshotRequest {
  enum class When { Frame, Wait, Exit };
  When when = When::Frame;
  uint32_t number = 0;  // the frame, or the wait (from 1)
  std::string path;
  bool taken = false;    // set once the moment came
  bool overlay = false;  // --screenshot-overlay: with the hit-box view drawn over it
};

// Parses "N:FILE", "wait:K:FILE" or "exit:FILE".
bool parseScreenshotRequest(const std::string& text, ScreenshotRequest& out, std::string& error);

// The screen as the player sees it, as 0x00RRGGBB pixels: the graphics screen through the DAC at
// 320 x 200, or the text screen drawn with the console font at 640 x 400.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
ScreenPixels renderScreen(const platform::Machine& m);

// Writes the screen as the player sees it: the graphics screen through the DAC at 320 x 200, or
// the text screen drawn with the console font; with `withHitBoxes`, the hit-box view of the frame
// shown drawn over the graphics screen (any other screen is written as it is). False with a
// message on failure.
bool writeScreenshot(const platform::Machine& m, const std::string& path, std::string& error,
                     bool withHitBoxes = false);

class HostOutputs {
 public:
  std::vector<ScreenshotRequest> screenshots;
  // Set by a host that plays the speaker itself (the window's audio device): the speaker's
  // changes have one consumer, so the WAV file then gets the samples that host made, handed
  // over with writeWavSamples, instead of rendering them a second time.
  bool wavFedByHost = false;

  // Starts writing the speaker to a WAV file; false with a message when it cannot be opened.
  bool openWav(platform::Machine& m, const std::string& path, std::string& error);
  // Renders the speaker up to the machine's clock into the WAV file.
  void pumpWav(platform::Machine& m);
  bool wavOpen() const { return wav_.isOpen() && !wavFailed_; }
  // Appends samples made by the host (when wavFedByHost); a failed write is reported once.
  void writeWavSamples(std::span<const int16_t> samples);
  void framePresented(platform::Machine& m);
  void inputWaitBegins(platform::Machine& m);
  // Takes the exit screenshots, finishes the WAV file and says which screenshots the run never
  // reached.
  void programEnds(platform::Machine& m);
  // True when a requested output could not be written (each failure was said once).
  bool anyFailed() const { return wavFailed_ || screenshotFailed_; }

 private:
  void shoot(const platform::Machine& m, ScreenshotRequest::When when, uint32_t number);
  std::unique_ptr<platform::SpeakerRenderer> renderer_;
  platform::WavWriter wav_;
  std::vector<int16_t> samples_;
  bool wavFailed_ = false;
  bool screenshotFailed_ = false;
};

}  // namespace zx::host
