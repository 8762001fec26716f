// The speaker on the audio device: 48 kHz mono 16-bit, filled by the device's callback thread
// with the speaker renderer; optionally the same samples go to the WAV file.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/host_outputs.h"
#include "platform/real_clock.h"
#include "platform/speaker_renderer.h"
#include "platform/speaker_timeline.h"

namespace zx::host {

class SdlAudio {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio();

  // Opens the default output device, paused. False with SDL's reason when there is none.
  bool open(uint32_t bufferFrames, std::string& error);
  bool isOpen() const { return device_ != 0; }
  // How long after its stamp a change is heard.
  uint64_t latencyTicks() const;

  // Starts playing the speaker's timeline. Changes stamped at tick T are heard one buffer (and a
  // little margin for the callback's jitter) later. With `feedWav` every sample made is also
  // kept for takeWavSamples.
  void start(platform::SpeakerTimeline& timeline, const platform::RealClock& clock, float volume,
             bool feedWav);
  // Stops or resumes the device's callback (a paused game is silent); returns once a running
  // callback has finished.
  void setPaused(bool paused);
  // Hands the samples made since the last call to the WAV file (on the program's thread).
  void drainWav(HostOutputs& outputs);
  // Stops the device; with a WAV file, renders the changes not yet played and a short ring-out
  // into it. Called once as the program ends.
  void finish(HostOutputs& outputs, uint64_t nowTick);

 private:
  static void SDLCALL callback(void* self, Uint8* stream, int len);
  void fill(int16_t* out, size_t count);

  SDL_AudioDeviceID device_ = 0;
  uint32_t bufferFrames_ = 1024;
  uint64_t bufferTicks_ = 0;
  const platform::RealClock* clock_ = nullptr;
  std::unique_ptr<platform::SpeakerRenderer> renderer_;
  bool feedWav_ = false;  // fixed before the device starts
  std::mutex wavMutex_;
  std::vector<int16_t> wavPending_;  // made by the callback, not yet written
  std::vector<int16_t> wavTaken_;    // the program thread's side of the swap
};

}  // namespace zx::host
