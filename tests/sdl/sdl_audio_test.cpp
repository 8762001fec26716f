// The audio device's thread is held during a wait only in silence (built with the window host
// only; SDL's dummy audio driver stands for a sound card).
#include "host/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/pit.h"
#include "platform/real_clock.h"
#include "platform/speaker.h"
#include "platform/speaker_timeline.h"

namespace zx::host {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

TEST_F(SdlAudioTest, AWaitHoldsTheDeviceOnlyInSilence) {
  constexpr uint64_t kSecond = platform::kPitHz;
  struct Case {
    const char* what;
    bool feedWav;
    bool toneOn;
    uint64_t lastChange;  // tick of the speaker's last change
    uint64_t now;
    bool held;
  };
  const Case cases[] = {
      {"silent for seconds", false, false, kSecond, 5 * kSecond, true},
      {"a tone sounding", false, true, kSecond, 5 * kSecond, false},
      {"the last change just made", false, false, kSecond, kSecond + kSecond / 50, false},
      {"the bell still ringing out", false, false, kSecond, kSecond + kSecond / 5, false},
      {"a WAV file takes the samples", true, false, kSecond, 5 * kSecond, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RealClock clock;
    platform::SpeakerTimeline timeline;
    platform::Speaker speaker(timeline);
    SdlAudio audio;
    std::string error;
    ASSERT_TRUE(audio.open(1024, error)) << error;
    audio.start(timeline, clock, 0.25f, c.feedWav);
    speaker.bell(c.lastChange);
    if (c.toneOn) speaker.sound(c.lastChange, 440);
    {
      const SdlAudio::QuietHold hold(audio, speaker, timeline, c.now);
      EXPECT_EQ(hold.holding(), c.held);
    }
    // Released: the device closes as ever (a hold still taken would keep it from closing).
  }
  // Not started: nothing to hold.
  platform::SpeakerTimeline timeline;
  platform::Speaker speaker(timeline);
  SdlAudio audio;
  std::string error;
  ASSERT_TRUE(audio.open(1024, error)) << error;
  const SdlAudio::QuietHold hold(audio, speaker, timeline, 10 * kSecond);
  EXPECT_FALSE(hold.holding());
}

}  // namespace
}  // namespace zx::host
