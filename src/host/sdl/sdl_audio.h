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
#include "platform/speaker.h"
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
  // Holds the device's thread while the program waits in silence, for as long as the object
  // lives: a wait at a menu would otherwise wake it dozens of times a second only to make
  // silence. It holds only when nothing has sounded for a while (the last change and its
  // ring-out have been played) and no WAV file takes the samples. The device may run dry
  // meanwhile: it was playing silence. When the hold ends the sound goes on from the program's
  // present moment.
  class QuietHold {
   public:
    QuietHold(SdlAudio& audio, const platform::Speaker& speaker,
              const platform::SpeakerTimeline& timeline, uint64_t nowTick);
    QuietHold(const QuietHold&) = delete;
    QuietHold& operator=(const QuietHold&) = delete;
    ~QuietHold();
    bool holding() const { return device_ != 0; }

   private:
    SDL_AudioDeviceID device_ = 0;
  };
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
