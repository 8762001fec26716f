#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <span>

namespace zx::host {

namespace {
using platform::SpeakerRenderer;
// Extra delay beyond one buffer: the callback does not come at exact buffer intervals.
constexpr uint64_t kJitterTicks = platform::kPitHz / 250;  // 4 ms
// How long the last edge of a tone still rings after it.
constexpr uint64_t kRingOutTicks = platform::kPitHz / 10;  // 100 ms
// The most the final render after the device stopped may cover besides the ring-out.
constexpr uint64_t kLongestRingOut = SpeakerRenderer::kSampleRate;  // cap of the final render
}  // namespace

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::open(uint32_t bufferFrames, std::string& error) {
  bufferFrames_ = std::clamp<uint32_t>(bufferFrames, 64, 16384);
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(SpeakerRenderer::kSampleRate);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(bufferFrames_);
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  bufferTicks_ =
      static_cast<uint64_t>(bufferFrames_) * platform::kPitHz / SpeakerRenderer::kSampleRate;
  return true;
}

void SdlAudio::start(platform::SpeakerTimeline& timeline, const platform::RealClock& clock,
                     float volume, bool feedWav) {
  if (device_ == 0 || renderer_) return;
  clock_ = &clock;
  feedWav_ = feedWav;
  renderer_ = std::make_unique<SpeakerRenderer>(timeline, clock.now());
  renderer_->setDelayTicks(bufferTicks_ + kJitterTicks);
  renderer_->setVolume(volume);
  SDL_PauseAudioDevice(device_, 0);
}

uint64_t SdlAudio::latencyTicks() const {
  return bufferTicks_ + kJitterTicks;
}

void SdlAudio::setPaused(bool paused) {
  if (device_ != 0 && renderer_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

SdlAudio::QuietHold::QuietHold(SdlAudio& audio, const platform::Speaker& speaker,
                               const platform::SpeakerTimeline& timeline, uint64_t nowTick) {
  if (audio.device_ == 0 || !audio.renderer_ || audio.feedWav_ || speaker.gateOn()) return;
  // The last change, its ring-out, and the buffers that carry it to the device, all played.
  const uint64_t heardUntil = timeline.soundsUntil(SpeakerRenderer::kBellTicks) +
                              audio.latencyTicks() + 2 * audio.bufferTicks_ + kRingOutTicks;
  if (nowTick < heardUntil) return;
  device_ = audio.device_;
  SDL_LockAudioDevice(device_);  // after a running callback has finished
}

SdlAudio::QuietHold::~QuietHold() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SDLCALL SdlAudio::callback(void* self, Uint8* stream, int len) {
  static_cast<SdlAudio*>(self)->fill(reinterpret_cast<int16_t*>(stream),
                                     static_cast<size_t>(len) / sizeof(int16_t));
}

void SdlAudio::fill(int16_t* out, size_t count) {
  if (!renderer_) {
    std::fill(out, out + count, int16_t{0});
    return;
  }
  // The samples made now stand for the program's present moment: keep the sample clock within
  // a buffer of the program's clock, whatever the device's own rate.
  const uint64_t now = clock_->now();
  const uint64_t next = renderer_->nextSampleTick();
  if (next > now + kJitterTicks || next + 2 * bufferTicks_ < now) renderer_->alignClock(now);
  renderer_->render(std::span<int16_t>(out, count));
  if (feedWav_) {
    std::lock_guard<std::mutex> lock(wavMutex_);
    wavPending_.insert(wavPending_.end(), out, out + count);
  }
}

void SdlAudio::drainWav(HostOutputs& outputs) {
  if (!feedWav_) return;
  {
    std::lock_guard<std::mutex> lock(wavMutex_);
    wavTaken_.swap(wavPending_);
  }
  outputs.writeWavSamples(wavTaken_);
  wavTaken_.clear();
}

void SdlAudio::finish(HostOutputs& outputs, uint64_t nowTick) {
  if (device_ == 0) return;
  // Closing waits for a running callback: from here on the renderer is this thread's.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (!renderer_ || !feedWav_) return;
  drainWav(outputs);
  // What the program played after the last buffer, then the ring-out of the last tone.
  const uint64_t ready = std::min<uint64_t>(renderer_->framesReadyBy(nowTick), kLongestRingOut);
  std::vector<int16_t> tail(ready + SpeakerRenderer::kSampleRate / 20);
  renderer_->render(tail);
  outputs.writeWavSamples(tail);
}

}  // namespace zx::host
