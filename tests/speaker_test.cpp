#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "platform/speaker.h"
#include "platform/speaker_renderer.h"
#include "platform/speaker_timeline.h"

namespace zx::platform {
namespace {

constexpr double kTicksPerSample = 1193182.0 / 48000.0;
constexpr uint64_t kTwoMs = 2386;      // 2 ms in timer ticks
constexpr uint64_t kTwentyMs = 23864;  // 20 ms
constexpr int kLatency = SpeakerRenderer::kStepHalfWidth;
constexpr double kHalfHeight = 0.5 * SpeakerRenderer::kDefaultVolume * 32767.0;

double sampleAt(uint64_t tick) {
  return static_cast<double>(tick) / kTicksPerSample;
}

std::vector<int16_t> renderAll(SpeakerTimeline& timeline, size_t samples, size_t buffer,
                               uint64_t delay = 0) {
  SpeakerRenderer renderer(timeline);
  renderer.setDelayTicks(delay);
  std::vector<int16_t> out(samples);
  for (size_t at = 0; at < samples; at += buffer) {
    const size_t n = std::min(buffer, samples - at);
    renderer.render(std::span<int16_t>(out).subspan(at, n));
  }
  return out;
}

// The first and last samples that sound (beyond half the square wave's height).
struct Span {
  int first = -1;
  int last = -1;
  int length() const { return first < 0 ? 0 : last - first + 1; }
};

Span soundingSpan(const std::vector<int16_t>& s) {
  Span span;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (std::abs(s[i]) > kHalfHeight) {
      if (span.first < 0) span.first = i;
      span.last = i;
    }
  }
  return span;
}

// Where the wave passes from one side to the other, in samples (interpolated between the two
// samples around zero); a side counts once the wave is beyond half its height, so the ringing of
// a start from rest is no crossing.
std::vector<double> crossings(const std::vector<int16_t>& s) {
  std::vector<double> at;
  int side = 0;
  for (int k = 0; k < static_cast<int>(s.size()); ++k) {
    if (std::abs(s[k]) <= kHalfHeight) continue;
    const int now = s[k] > 0 ? 1 : -1;
    if (side != 0 && now != side) {
      int j = k - 1;
      while (j > 0 && (s[j] > 0 ? 1 : -1) == now) --j;
      at.push_back(j + static_cast<double>(s[j]) / (s[j] - s[j + 1]));
    }
    side = now;
  }
  return at;
}

double measuredHz(const std::vector<double>& at) {
  if (at.size() < 3) return 0.0;
  return 0.5 * static_cast<double>(at.size() - 1) / (at.back() - at.front()) * 48000.0;
}

TEST(Speaker, DivisorAndGateFollowTheRequests) {
  struct Case {
    uint16_t hz;
    uint16_t divisor;
  };
  for (const Case c :
       {Case{19, 62799}, Case{200, 5965}, Case{1000, 1193}, Case{6500, 183}, Case{65535, 18}}) {
    SpeakerTimeline timeline;
    Speaker speaker(timeline);
    speaker.sound(10, c.hz);
    EXPECT_EQ(speaker.divisor(), c.divisor) << c.hz;
    EXPECT_TRUE(speaker.gateOn());
    std::deque<SpeakerEvent> events;
    timeline.takeAll(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (SpeakerEvent{10, SpeakerEventKind::Start, c.divisor}));
  }
}

TEST(Speaker, RequestsOf18HzOrLessChangeNothing) {
  SpeakerTimeline timeline;
  Speaker speaker(timeline);
  for (uint16_t hz = 0; hz <= 18; ++hz) speaker.sound(hz, hz);
  EXPECT_FALSE(speaker.gateOn());
  EXPECT_EQ(speaker.currentHz(), 0);
  EXPECT_EQ(timeline.pending(), 0u);

  speaker.sound(100, 6500);
  for (uint16_t hz = 0; hz <= 18; ++hz) speaker.sound(200, hz);
  EXPECT_EQ(speaker.divisor(), 183);
  EXPECT_EQ(speaker.currentHz(), 6520);  // what divisor 183 really plays
  EXPECT_EQ(timeline.pending(), 1u);
}

TEST(Speaker, ChangesWhileSoundingAreReloadsAndStopsOnlyWhenOn) {
  SpeakerTimeline timeline;
  Speaker speaker(timeline);
  speaker.noSound(5);  // already at rest: nothing to stop
  speaker.sound(10, 1000);
  speaker.sound(20, 500);
  speaker.bell(25);
  EXPECT_TRUE(speaker.gateOn());
  EXPECT_EQ(speaker.divisor(), 2386);
  speaker.noSound(30);
  speaker.noSound(40);
  EXPECT_FALSE(speaker.gateOn());
  EXPECT_EQ(speaker.currentHz(), 0);

  std::deque<SpeakerEvent> events;
  timeline.takeAll(events);
  const std::vector<SpeakerEvent> want = {{10, SpeakerEventKind::Start, 1193},
                                          {20, SpeakerEventKind::Reload, 2386},
                                          {25, SpeakerEventKind::Bell, 0},
                                          {30, SpeakerEventKind::Stop, 0}};
  EXPECT_EQ(std::vector<SpeakerEvent>(events.begin(), events.end()), want);
}

TEST(SpeakerTimeline, KeepsOrderDropsOldestWhenFullAndEmptiesOnTake) {
  SpeakerTimeline timeline;
  timeline.append({100, SpeakerEventKind::Start, 50});
  timeline.append({90, SpeakerEventKind::Stop, 0});  // stamped too early: raised to 100
  std::deque<SpeakerEvent> events;
  timeline.takeAll(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].tick, 100u);
  EXPECT_EQ(timeline.pending(), 0u);

  for (uint64_t k = 0; k < SpeakerTimeline::kMaxPending + 3; ++k) {
    timeline.append({1000 + k, SpeakerEventKind::Bell, 0});
  }
  EXPECT_EQ(timeline.pending(), SpeakerTimeline::kMaxPending);
  EXPECT_EQ(timeline.dropped(), 3u);
  timeline.takeAll(events);
  EXPECT_EQ(events.front().tick, 1003u);
}

// Renders what a Speaker played, one buffer at a time.
class SpeakerRendering : public ::testing::Test {
 protected:
  std::vector<int16_t> render(size_t samples, size_t buffer = 1024) {
    return renderAll(timeline_, samples, buffer);
  }
  SpeakerTimeline timeline_;
  Speaker speaker_{timeline_};
};

TEST_F(SpeakerRendering, ShotToneOf2msLasts96Samples) {
  const uint64_t start = 10000;
  speaker_.sound(start, 200);
  speaker_.noSound(start + kTwoMs);
  const auto s = render(2048);

  const Span span = soundingSpan(s);
  EXPECT_NEAR(span.length(), 96, 1);
  EXPECT_NEAR(span.first, sampleAt(start) + kLatency, 1.0);
  // 2 ms is less than the 2.5 ms high half of 200 Hz: one high pulse, no crossing.
  EXPECT_GT(s[span.first + 48], 0);
  EXPECT_TRUE(crossings(s).empty());
  // Silence before and after, exactly.
  EXPECT_EQ(s[span.first - kLatency - 1], 0);
  EXPECT_EQ(s[span.last + kLatency + 2], 0);
}

TEST_F(SpeakerRendering, ExplosionToneOf60HzFor20ms) {
  const uint64_t start = 5000;
  speaker_.sound(start, 60);
  speaker_.noSound(start + kTwentyMs);
  const auto s = render(4096);

  EXPECT_NEAR(soundingSpan(s).length(), 960, 1);
  // Divisor 19,886: high for 9,943 ticks, low for 9,943, then high again until the stop.
  const auto at = crossings(s);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], sampleAt(start + 9943) + kLatency, 0.5);
  EXPECT_NEAR(at[1], sampleAt(start + 2 * 9943) + kLatency, 0.5);
}

TEST_F(SpeakerRendering, FrequencyFollowsTheDivisor) {
  for (const uint16_t hz : {200, 1000, 2000, 6500}) {
    SpeakerTimeline timeline;
    Speaker speaker(timeline);
    speaker.sound(0, hz);
    speaker.noSound(kPitHz / 5);
    const auto s = renderAll(timeline, 48000 / 5 + 100, 1024);
    const double want = 1193182.0 / speaker.divisor();
    EXPECT_NEAR(measuredHz(crossings(s)), want, want * 0.001) << hz;
  }
}

TEST(SpeakerRenderer, OddCountsHaveTheLongerHalfHigh) {
  // Count 201 stays high for 101 ticks and low for 100: over many periods the wave's mean is
  // 1/201 of its height; an even count has none.
  struct Case {
    uint16_t count;
    double mean;
  };
  for (const Case c : {Case{201, 2.0 * kHalfHeight / 201}, Case{200, 0.0}}) {
    SpeakerTimeline timeline;
    timeline.append({0, SpeakerEventKind::Start, c.count});
    const auto s = renderAll(timeline, 48000, 1024);
    double sum = 0;
    for (const int16_t v : s) sum += v;
    EXPECT_NEAR(sum / static_cast<double>(s.size()), c.mean, 2.0) << c.count;
  }
}

TEST_F(SpeakerRendering, BackToBackTonesLeaveNoGap) {
  const uint64_t start = 2000;
  speaker_.sound(start, 1000);
  speaker_.noSound(start + kTwentyMs);
  speaker_.sound(start + kTwentyMs, 2000);
  speaker_.noSound(start + 2 * kTwentyMs);
  const auto s = render(4096);

  const Span span = soundingSpan(s);
  EXPECT_NEAR(span.length(), 1920, 1);
  // No run of quiet samples inside: a square wave passes zero in a sample or two.
  int quiet = 0;
  int longestQuiet = 0;
  for (int i = span.first; i <= span.last; ++i) {
    quiet = std::abs(s[i]) > kHalfHeight ? 0 : quiet + 1;
    longestQuiet = std::max(longestQuiet, quiet);
  }
  EXPECT_LE(longestQuiet, 2);
  // The second tone restarts high at its own period.
  const std::vector<int16_t> second(s.begin() + span.first + 960, s.begin() + span.last);
  EXPECT_NEAR(measuredHz(crossings(second)), 1193182.0 / 596, 10.0);
}

TEST_F(SpeakerRendering, NewCountWhileSoundingTakesOverAtTheNextReload) {
  speaker_.sound(0, 1000);   // count 1,193: high 597 ticks, low 596
  speaker_.sound(100, 500);  // count 2,386, written in the first high half
  const auto at = crossings(render(1024));
  ASSERT_GE(at.size(), 3u);
  EXPECT_NEAR(at[0], sampleAt(597) + kLatency, 0.5);
  EXPECT_NEAR(at[1], sampleAt(597 + 1193) + kLatency, 0.5);
  EXPECT_NEAR(at[2], sampleAt(597 + 2 * 1193) + kLatency, 0.5);
}

TEST_F(SpeakerRendering, LowRequestsLeaveTheWhistleAsItWas) {
  speaker_.sound(0, 6500);
  speaker_.sound(kTwoMs, 7);
  speaker_.sound(kTwoMs + 10, 18);
  const auto withRequests = render(4096);

  SpeakerTimeline plain;
  Speaker speaker(plain);
  speaker.sound(0, 6500);
  EXPECT_EQ(withRequests, renderAll(plain, 4096, 1024));
}

// A busy stretch of play: a missile whistle falling every frame, shots, a blast, bells.
void playBusyStretch(Speaker& speaker) {
  uint64_t t = 3000;
  for (uint16_t step = 1; step <= 14; ++step) {
    speaker.sound(t, 200);
    t += kTwoMs;
    speaker.noSound(t);
    speaker.sound(t, static_cast<uint16_t>(7000 - 500 * step));
    t += kTwoMs;
    if (step > 10) {
      speaker.noSound(t);
      speaker.sound(t, static_cast<uint16_t>(200 - 10 * step));
      t += kTwentyMs;
      speaker.noSound(t);
    }
    if (step == 4) speaker.bell(t + 77);
    t += 17000 + 131 * step;  // the rest of the frame
  }
  speaker.sound(t, 900);
  speaker.noSound(t + 3 * 1193);
}

TEST(SpeakerRenderer, BufferSizeDoesNotChangeASingleSample) {
  SpeakerTimeline timeline;
  Speaker speaker(timeline);
  playBusyStretch(speaker);
  std::deque<SpeakerEvent> events;
  timeline.takeAll(events);

  auto renderIn = [&](size_t buffer) {
    SpeakerTimeline copy;
    for (const SpeakerEvent& e : events) copy.append(e);
    return renderAll(copy, 48000, buffer);
  };
  const auto reference = renderIn(48000);
  EXPECT_GT(soundingSpan(reference).length(), 10000);
  for (const size_t buffer : {512, 1024, 37, 1}) {
    EXPECT_EQ(renderIn(buffer), reference) << buffer;
  }
}

TEST(SpeakerRenderer, DelayShiftsThePlayExactly) {
  SpeakerTimeline timeline;
  Speaker speaker(timeline);
  playBusyStretch(speaker);
  std::deque<SpeakerEvent> events;
  timeline.takeAll(events);
  SpeakerTimeline a;
  SpeakerTimeline b;
  for (const SpeakerEvent& e : events) {
    a.append(e);
    b.append(e);
  }
  // 596,591 ticks are exactly 24,000 samples.
  const auto now = renderAll(a, 48000, 1024);
  const auto later = renderAll(b, 72000, 1024, 596591);
  EXPECT_TRUE(std::all_of(later.begin(), later.begin() + 24000, [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(std::equal(now.begin(), now.end(), later.begin() + 24000));
}

TEST_F(SpeakerRendering, BellSoundsOnTopAndLeavesTheToneAlone) {
  speaker_.sound(0, 300);
  speaker_.bell(10000);
  EXPECT_TRUE(speaker_.gateOn());
  EXPECT_EQ(speaker_.divisor(), 3977);
  const auto withBell = render(16000);

  SpeakerTimeline plain;
  Speaker speaker(plain);
  speaker.sound(0, 300);
  const auto without = renderAll(plain, 16000, 1024);
  // The bell is mixed onto the tone: after its 120 ms the tone goes on as if it never rang.
  const int bellEnd =
      static_cast<int>(sampleAt(10000 + SpeakerRenderer::kBellTicks)) + 2 * kLatency;
  EXPECT_NE(withBell[static_cast<int>(sampleAt(10000)) + 100],
            without[static_cast<int>(sampleAt(10000)) + 100]);
  EXPECT_TRUE(std::equal(withBell.begin() + bellEnd, withBell.end(), without.begin() + bellEnd));
}

TEST(SpeakerRenderer, BellAloneIsA120msBeepNear800Hz) {
  SpeakerTimeline timeline;
  timeline.append({1000, SpeakerEventKind::Bell, 0});
  const auto s = renderAll(timeline, 8000, 1024);
  EXPECT_NEAR(soundingSpan(s).length(), 5760, 1);
  EXPECT_NEAR(measuredHz(crossings(s)), 800.0, 1.0);
}

TEST(SpeakerRenderer, VolumeScalesAndSaturates) {
  auto peak = [](float volume, bool bell) {
    SpeakerTimeline timeline;
    timeline.append({0, SpeakerEventKind::Start, 1193});
    if (bell) timeline.append({0, SpeakerEventKind::Bell, 0});
    SpeakerRenderer renderer(timeline);
    renderer.setVolume(volume);
    std::vector<int16_t> s(4800);
    renderer.render(s);
    int high = 0;
    int low = 0;
    for (const int16_t v : s) {
      high = std::max<int>(high, v);
      low = std::min<int>(low, v);
    }
    return std::pair{high, low};
  };
  const auto normal = peak(SpeakerRenderer::kDefaultVolume, false);
  // The square's height, and the ringing of a band-limited edge: about 9% of its rise of twice
  // the height.
  EXPECT_NEAR(normal.first, 8192 * 1.18, 8192 * 0.03);
  EXPECT_NEAR(normal.second, -8192 * 1.18, 8192 * 0.03);
  EXPECT_EQ(peak(0.0f, true), (std::pair{0, 0}));
  // Full scale with the bell on top clips at the ends instead of wrapping round.
  EXPECT_EQ(peak(1.0f, true), (std::pair{32767, -32768}));
  EXPECT_EQ(peak(7.0f, true), peak(1.0f, true));
}

TEST(SpeakerRenderer, LateChangesPlayAtOnceAndKeepTheirLength) {
  SpeakerTimeline timeline;
  SpeakerRenderer renderer(timeline);
  std::vector<int16_t> s(4096);
  renderer.render(std::span<int16_t>(s).first(1000));
  // Stamped at ticks whose samples have already been made.
  timeline.append({100, SpeakerEventKind::Start, 5965});
  timeline.append({100 + kTwoMs, SpeakerEventKind::Stop, 0});
  renderer.render(std::span<int16_t>(s).subspan(1000));
  const Span span = soundingSpan(s);
  EXPECT_NEAR(span.first, 1000 + kLatency, 1);
  EXPECT_NEAR(span.length(), 96, 1);
}

TEST(SpeakerRenderer, ClockTellsWhatIsReadyAndCanBeRealigned) {
  SpeakerTimeline timeline;
  SpeakerRenderer renderer(timeline, 1000000);
  EXPECT_EQ(renderer.nextSampleTick(), 1000000u);
  EXPECT_EQ(renderer.framesReadyBy(999999), 0u);
  EXPECT_EQ(renderer.framesReadyBy(1000000 + 596591), 24001u);
  renderer.setDelayTicks(596591);
  EXPECT_EQ(renderer.framesReadyBy(1000000), 24001u);

  std::vector<int16_t> s(2048);
  renderer.setDelayTicks(0);
  renderer.render(std::span<int16_t>(s).first(100));
  EXPECT_EQ(renderer.samplesRendered(), 100u);
  renderer.alignClock(5000000);
  EXPECT_EQ(renderer.nextSampleTick(), 5000000u);
  timeline.append({5000000 + 12000, SpeakerEventKind::Start, 5965});
  renderer.render(std::span<int16_t>(s).subspan(100));
  EXPECT_NEAR(soundingSpan(s).first, 100 + sampleAt(12000) + kLatency, 1.5);
}

// The program's thread appends a frame's changes and then says how far its clock has run; the
// audio thread renders only what no later change can reach. The samples must be those of the
// same changes rendered at once.
TEST(SpeakerRenderer, ChangesAppendedWhileRenderingFromAnotherThread) {
  SpeakerTimeline reference;
  Speaker referenceSpeaker(reference);
  playBusyStretch(referenceSpeaker);
  std::deque<SpeakerEvent> events;
  reference.takeAll(events);
  const uint64_t endTick = events.back().tick + 1000;
  const size_t total = static_cast<size_t>(sampleAt(endTick));
  SpeakerTimeline once;
  for (const SpeakerEvent& e : events) once.append(e);
  const auto want = renderAll(once, total, total);

  SpeakerTimeline live;
  std::atomic<uint64_t> clock{0};
  std::thread program([&] {
    for (const SpeakerEvent& e : events) {
      clock.store(e.tick, std::memory_order_release);  // changes before e are all in
      live.append(e);
      std::this_thread::yield();
    }
    clock.store(endTick, std::memory_order_release);
  });
  std::vector<int16_t> got(total);
  SpeakerRenderer renderer(live);
  while (renderer.samplesRendered() < total) {
    const uint64_t ready = renderer.framesReadyBy(clock.load(std::memory_order_acquire));
    const size_t n =
        static_cast<size_t>(std::min<uint64_t>({ready, 333, total - renderer.samplesRendered()}));
    if (n == 0) {
      std::this_thread::yield();
      continue;
    }
    renderer.render(std::span<int16_t>(got).subspan(renderer.samplesRendered(), n));
  }
  program.join();
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace zx::platform
