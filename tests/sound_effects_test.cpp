// The sound effects: their tones and waits on the speaker's timeline, and what they sound like
// rendered as the WAV is (48 kHz samples on the program's clock).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "objects/sound_effects.h"
#include "objects/targets.h"
#include "platform/speaker_renderer.h"
#include "platform/speaker_timeline.h"
#include "support/object_rig.h"

namespace zx::test {
namespace {

using platform::SpeakerEvent;
using platform::SpeakerEventKind;
using platform::ticksFromMs;

constexpr SpeakerEventKind kStart = SpeakerEventKind::Start;
constexpr SpeakerEventKind kReload = SpeakerEventKind::Reload;
constexpr SpeakerEventKind kStop = SpeakerEventKind::Stop;

uint16_t divisorOf(uint16_t hz) {
  return static_cast<uint16_t>(1193181u / hz);
}

// The effects' waits on the clock, in timer ticks.
const uint64_t kShortWait = ticksFromMs(2);
const uint64_t kLongWait = ticksFromMs(20);

// One expected change of the speaker: after how many short and long waits from the start of the
// effects, what, at which tone.
struct Change {
  uint32_t shortWaits;
  uint32_t longWaits;
  SpeakerEventKind kind;
  uint16_t hz;  // 0 for a stop
};

uint64_t waited(uint32_t shortWaits, uint32_t longWaits) {
  return shortWaits * kShortWait + longWaits * kLongWait;
}

SpeakerEvent eventOf(uint64_t start, const Change& c) {
  return {start + waited(c.shortWaits, c.longWaits), c.kind, c.hz ? divisorOf(c.hz) : uint16_t{0}};
}

class SoundEffectsTest : public ::testing::Test {
 protected:
  SoundEffectsTest() : rig("sound_effects") { rig.game.soundOn = 1; }

  uint64_t now() { return rig.machine.nowTicks(); }
  std::vector<SpeakerEvent> takeEvents() {
    std::deque<SpeakerEvent> events;
    rig.machine.speakerTimeline().takeAll(events);
    return {events.begin(), events.end()};
  }
  // Moves the clock to a time of day whose random numbers, as the blast noise will draw them
  // after re-seeding, satisfy `wanted(tone, wait)`.
  void seekNoise(const std::function<bool(uint16_t, uint16_t)>& wanted, uint16_t& tone,
                 uint16_t& wait) {
    auto& m = rig.machine;
    for (int tries = 0; tries < 100000; ++tries) {
      m.randomize();
      tone = m.random(200);
      wait = m.random(5);
      if (wanted(tone, wait)) return;
      rig.host.sleepUntil(now() + ticksFromMs(10));
    }
    FAIL() << "no time of day gives the random numbers wanted";
  }

  ObjectRig rig;
  Sortie& so = rig.so;
};

// --- the tones and waits of the shot, bomb and missile ---

enum class Effect { kShot, kBomb, kMissile };

struct EffectCase {
  const char* name;
  Effect effect;
  uint8_t missileStep;
  uint8_t soundOn;
  std::vector<Change> changes;
  uint32_t longWaits;  // besides the one short wait every effect has
  bool soundingAfter;  // the missile's whistle carries on
};

void play(Sortie& so, Effect e) {
  switch (e) {
    case Effect::kShot:
      PlayShotTone(so);
      break;
    case Effect::kBomb:
      PlayBombTone(so);
      break;
    case Effect::kMissile:
      PlayMissileTone(so);
      break;
  }
}

TEST_F(SoundEffectsTest, TonesAndWaits) {
  const EffectCase cases[] = {
      {"shot", Effect::kShot, 1, 1, {{0, 0, kStart, 200}, {1, 0, kStop, 0}}, 0, false},
      {"shot, sound off", Effect::kShot, 1, 0, {}, 0, false},
      {"bomb step 1", Effect::kBomb, 1, 1, {{0, 0, kStart, 1300}, {1, 0, kStop, 0}}, 0, false},
      {"bomb step 10", Effect::kBomb, 10, 1, {{0, 0, kStart, 400}, {1, 0, kStop, 0}}, 0, false},
      {"bomb step 11",
       Effect::kBomb,
       11,
       1,
       {{0, 0, kStart, 300}, {1, 0, kStop, 0}, {1, 0, kStart, 90}, {1, 1, kStop, 0}},
       1,
       false},
      {"bomb step 14: no first tone, then 60 Hz",
       Effect::kBomb,
       14,
       1,
       {{1, 0, kStart, 60}, {1, 1, kStop, 0}},
       1,
       false},
      {"bomb step 14, sound off", Effect::kBomb, 14, 0, {}, 1, false},
      {"missile step 1", Effect::kMissile, 1, 1, {{0, 0, kStart, 6500}}, 0, true},
      {"missile step 10", Effect::kMissile, 10, 1, {{0, 0, kStart, 2000}}, 0, true},
      {"missile step 11",
       Effect::kMissile,
       11,
       1,
       {{0, 0, kStart, 1500}, {1, 0, kStop, 0}, {1, 0, kStart, 90}, {1, 1, kStop, 0}},
       1,
       false},
      {"missile step 14",
       Effect::kMissile,
       14,
       1,
       {{1, 0, kStart, 60}, {1, 1, kStop, 0}},
       1,
       false},
      {"missile step 3, sound off", Effect::kMissile, 3, 0, {}, 0, false},
      {"missile step 12, sound off", Effect::kMissile, 12, 0, {}, 1, false},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.machine.noSound();
    takeEvents();
    rig.game.soundOn = c.soundOn;
    so.weapons.missileStep = c.missileStep;
    const uint64_t start = now();
    play(so, c.effect);
    // The waits are the durations, to the tick.
    EXPECT_EQ(now() - start, waited(1, c.longWaits));
    std::vector<SpeakerEvent> want;
    for (const Change& ch : c.changes) want.push_back(eventOf(start, ch));
    EXPECT_EQ(takeEvents(), want);
    EXPECT_EQ(rig.machine.speaker().gateOn(), c.soundingAfter);
  }
}

TEST_F(SoundEffectsTest, MissileWhistleFallsBetweenFramesUntilAnotherEffectStopsIt) {
  const uint64_t start = now();
  for (uint8_t step : {1, 2, 3}) {
    so.weapons.missileStep = step;
    PlayMissileTone(so);  // one frame each
  }
  EXPECT_EQ(rig.machine.speaker().divisor(), divisorOf(5500));
  PlayShotTone(so);
  const std::vector<SpeakerEvent> want = {
      eventOf(start, {0, 0, kStart, 6500}), eventOf(start, {1, 0, kReload, 6000}),
      eventOf(start, {2, 0, kReload, 5500}), eventOf(start, {3, 0, kReload, 200}),
      eventOf(start, {4, 0, kStop, 0})};
  EXPECT_EQ(takeEvents(), want);
}

// --- the blast noise ---

TEST_F(SoundEffectsTest, BlastNoiseUsesTheFallingToneFromStepSixToFourteen) {
  struct Case {
    int16_t crashStep;
    bool randomAudible;  // a random tone above 18 Hz
    uint16_t fixedHz;    // the step's own tone, or 0
  };
  const Case cases[] = {{5, true, 0},    {6, true, 900},   {6, false, 900}, {10, false, 500},
                        {14, true, 100}, {14, false, 100}, {15, true, 0},   {15, false, 0},
                        {1, true, 0},    {24, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "crashStep " << c.crashStep << " random tone "
                                    << (c.randomAudible ? "audible" : "18 Hz or less"));
    takeEvents();
    uint16_t tone = 0, wait = 0;
    seekNoise([&c](uint16_t t, uint16_t) { return (t > 18) == c.randomAudible; }, tone, wait);
    so.crashStep = c.crashStep;
    const uint64_t start = now();
    PlayBlastNoise(so);
    EXPECT_EQ(now() - start, ticksFromMs(wait));
    std::vector<SpeakerEvent> want;
    if (c.randomAudible) want.push_back({start, kStart, divisorOf(tone)});
    if (c.fixedHz)
      want.push_back({start, c.randomAudible ? kReload : kStart, divisorOf(c.fixedHz)});
    if (!want.empty()) want.push_back({start + ticksFromMs(wait), kStop, 0});
    EXPECT_EQ(takeEvents(), want);
    EXPECT_FALSE(rig.machine.speaker().gateOn());
  }
}

TEST_F(SoundEffectsTest, BlastNoiseWithSoundOffStopsTheSpeakerAndDoesNotWait) {
  so.weapons.missileStep = 2;
  PlayMissileTone(so);  // a whistle sounding
  rig.game.soundOn = 0;
  so.crashStep = 6;
  const uint64_t start = now();
  takeEvents();
  PlayBlastNoise(so);
  EXPECT_EQ(now(), start);
  EXPECT_EQ(takeEvents(), (std::vector<SpeakerEvent>{{start, kStop, 0}}));
}

TEST_F(SoundEffectsTest, QuietRandomToneLeavesTheWhistleSoundingForTheWait) {
  so.weapons.missileStep = 2;
  PlayMissileTone(so);  // 6,000 Hz
  uint16_t tone = 0, wait = 0;
  seekNoise([](uint16_t t, uint16_t w) { return t <= 18 && w > 0; }, tone, wait);
  takeEvents();
  so.crashStep = 20;
  const uint64_t start = now();
  PlayBlastNoise(so);
  EXPECT_EQ(takeEvents(), (std::vector<SpeakerEvent>{{start + ticksFromMs(wait), kStop, 0}}));
}

// --- rendered as the WAV is ---

constexpr double kHalfHeight = 0.5 * platform::SpeakerRenderer::kDefaultVolume * 32767.0;
constexpr double kSamplesPerMs = 48.0;

struct Sounding {
  int first = -1;
  int last = -1;
  int length() const { return first < 0 ? 0 : last - first + 1; }
};

Sounding soundingSpan(const std::vector<int16_t>& s) {
  Sounding span;
  for (int k = 0; k < static_cast<int>(s.size()); ++k) {
    if (std::abs(s[static_cast<size_t>(k)]) > kHalfHeight) {
      if (span.first < 0) span.first = k;
      span.last = k;
    }
  }
  return span;
}

// Where the square wave passes from one side to the other, in samples.
std::vector<double> crossings(const std::vector<int16_t>& s) {
  std::vector<double> at;
  int side = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    if (std::abs(s[k]) <= kHalfHeight) continue;
    const int now = s[k] > 0 ? 1 : -1;
    if (side != 0 && now != side) {
      size_t j = k - 1;
      while (j > 0 && (s[j] > 0 ? 1 : -1) == now) --j;
      at.push_back(static_cast<double>(j) + static_cast<double>(s[j]) / (s[j] - s[j + 1]));
    }
    side = now;
  }
  return at;
}

// The tone's frequency from the mean distance of its crossings (two per period).
double frequencyOf(const std::vector<double>& at) {
  if (at.size() < 2) return 0.0;
  const double halfPeriod = (at.back() - at.front()) / static_cast<double>(at.size() - 1);
  return 48000.0 / (2.0 * halfPeriod);
}

class SoundWavTest : public SoundEffectsTest {
 protected:
  SoundWavTest() : renderer(rig.machine.speakerTimeline(), 0) {}
  // Lets 10 ms of silence follow and renders everything up to the clock.
  std::vector<int16_t> render() {
    rig.host.sleepUntil(now() + ticksFromMs(10));
    std::vector<int16_t> out(renderer.framesReadyBy(now()));
    renderer.render(out);
    return out;
  }
  // The sample (from 0) that plays program tick `tick`.
  double sampleOf(uint64_t tick) const { return static_cast<double>(tick) * 48000.0 / 1193182.0; }
  platform::SpeakerRenderer renderer;
};

TEST_F(SoundWavTest, GunShotIsTwoMillisecondsOfTwoHundredHertz) {
  rig.host.sleepUntil(ticksFromMs(5));
  const uint64_t start = now();
  PlayShotTone(so);
  const std::vector<int16_t> wav = render();
  const Sounding span = soundingSpan(wav);
  EXPECT_NEAR(span.length(), 2 * kSamplesPerMs, 2);
  EXPECT_NEAR(span.first, sampleOf(start) + platform::SpeakerRenderer::kStepHalfWidth, 2);
  // 2 ms is the first high half of the 200 Hz period only (2.5 ms): the wave never turns. Any
  // tone above 250 Hz would.
  EXPECT_TRUE(crossings(wav).empty());
  for (int k = span.first; k <= span.last; ++k) EXPECT_GT(wav[static_cast<size_t>(k)], 0) << k;
}

TEST_F(SoundWavTest, BombToneAtStepFourteenIsSilenceThenSixtyHertzForTwentyMilliseconds) {
  rig.host.sleepUntil(ticksFromMs(5));
  const uint64_t start = now();
  so.weapons.missileStep = 14;
  PlayBombTone(so);
  const std::vector<int16_t> wav = render();
  const Sounding span = soundingSpan(wav);
  // Nothing in the first 2 ms, then 20 ms of tone.
  EXPECT_NEAR(span.first,
              sampleOf(start) + 2 * kSamplesPerMs + platform::SpeakerRenderer::kStepHalfWidth, 2);
  EXPECT_NEAR(span.length(), 20 * kSamplesPerMs, 2);
  const std::vector<double> at = crossings(wav);
  ASSERT_EQ(at.size(), 2u) << "20 ms of 60 Hz turns twice (a half period is 8.3 ms)";
  EXPECT_NEAR(frequencyOf(at), 60.0, 0.5);
}

TEST_F(SoundWavTest, BlastNoiseAtCrashStepSixIsNineHundredHertz) {
  uint16_t tone = 0, wait = 0;
  // A quiet random tone and the longest wait: the 900 Hz tone sounds on its own for 4 ms.
  seekNoise([](uint16_t t, uint16_t w) { return t <= 18 && w == 4; }, tone, wait);
  so.crashStep = 6;
  PlayBlastNoise(so);
  const std::vector<int16_t> wav = render();
  EXPECT_NEAR(soundingSpan(wav).length(), 4 * kSamplesPerMs, 2);
  const std::vector<double> at = crossings(wav);
  ASSERT_GE(at.size(), 6u);
  EXPECT_NEAR(frequencyOf(at), 900.0, 5.0);
}

TEST_F(SoundWavTest, TargetHitWithSoundOffWaitsTwentyTwoMillisecondsInSilence) {
  rig.miniData();
  rig.game.zoneTargets[1] = {10, 40, 60, 80, 0};
  so.scrollRow = 0;
  so.weapons.missileStep = 14;  // the step at which a bomb or missile can hit
  struct Case {
    uint8_t soundOn;
    uint64_t minTicks, maxTicks;  // the hit's time on the clock
    bool silent;
  };
  // The bomb tone's waits of 2 and 20 ms; with sound on the blast noise adds 0 to 4 ms.
  const uint64_t bombWaits = waited(1, 1);
  const Case cases[] = {{0, bombWaits, bombWaits, true},
                        {1, bombWaits, bombWaits + ticksFromMs(4), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "soundOn " << int{c.soundOn});
    rig.game.soundOn = c.soundOn;
    so.targets.destroyed[1] = 0;
    const uint64_t start = now();
    TestTargetHit(so, 30, 60);
    ASSERT_EQ(so.targets.destroyed[1], 1) << "the target was hit";
    EXPECT_GE(now() - start, c.minTicks);
    EXPECT_LE(now() - start, c.maxTicks);
    const std::vector<int16_t> wav = render();
    EXPECT_EQ(soundingSpan(wav).length() == 0, c.silent);
    if (c.silent) {
      for (int16_t sample : wav) ASSERT_EQ(sample, 0);
    }
  }
}

}  // namespace
}  // namespace zx::test
