#include "platform/speaker_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zx::platform {

namespace {

constexpr int kStepOversampling = 64;  // table points per sample
constexpr int kStepSpan = 2 * SpeakerRenderer::kStepHalfWidth;
constexpr int kStepTableSize = kStepSpan * kStepOversampling + 2;
constexpr double kCutoff = 0.42;  // of the sample rate
constexpr size_t kRingSize = 64;  // a power of two covering one step's span
constexpr size_t kRingMask = kRingSize - 1;

// The band-limited unit step minus the ideal one, tabulated over the step's span of 32 samples
// (the ideal step rises at 0, the smooth one is centred at 16): -1 at 0, rising to 0 at the end.
// One extra point past the end keeps the interpolation in the table.
std::vector<float> makeStepResidual() {
  const double w = SpeakerRenderer::kStepHalfWidth;
  auto kernel = [w](double t) {  // windowed sinc, t in samples from its centre
    const double x = std::numbers::pi * t / w;
    const double window = 0.42 + 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
    const double sinc =
        t == 0.0 ? 2.0 * kCutoff
                 : std::sin(2.0 * std::numbers::pi * kCutoff * t) / (std::numbers::pi * t);
    return sinc * window;
  };
  const int points = kStepSpan * kStepOversampling;
  std::vector<double> integral(points + 1, 0.0);
  for (int k = 1; k <= points; ++k) {  // Simpson's rule on each table interval
    const double a = static_cast<double>(k - 1) / kStepOversampling - w;
    const double b = static_cast<double>(k) / kStepOversampling - w;
    integral[k] =
        integral[k - 1] + (b - a) / 6.0 * (kernel(a) + 4.0 * kernel(0.5 * (a + b)) + kernel(b));
  }
  std::vector<float> residual(kStepTableSize, 0.0f);
  for (int k = 0; k <= points; ++k) {
    residual[k] = static_cast<float>(integral[k] / integral[points] - 1.0);
  }
  return residual;
}

// The timer's count for a divisor: 0 counts as 65,536; 1 is not a square wave and plays as 2.
uint32_t countOf(uint16_t divisor) {
  return divisor == 0 ? 65536u : std::max<uint32_t>(divisor, 2);
}
int64_t highHalf(uint32_t count) {
  return (count + 1) / 2;
}
int64_t lowHalf(uint32_t count) {
  return count / 2;
}

// The sample whose interval holds tick `at` of the sample axis: an edge at `at` changes the
// samples from the next one on.
uint64_t sampleOf(int64_t at) {
  return static_cast<uint64_t>(at) * SpeakerRenderer::kSampleRate / kPitHz;
}

// The tick of sample n on the sample axis, rounded down.
int64_t tickOfSample(uint64_t n) {
  return static_cast<int64_t>(n * kPitHz / SpeakerRenderer::kSampleRate);
}

}  // namespace

SpeakerRenderer::SpeakerRenderer(SpeakerTimeline& timeline, uint64_t startTick)
    : timeline_(timeline),
      stepResidual_(makeStepResidual()),
      ring_(kRingSize, 0.0f),
      base_(static_cast<int64_t>(startTick)) {}

void SpeakerRenderer::setVolume(float volume) {
  const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  volume_.store(v, std::memory_order_relaxed);
}

uint64_t SpeakerRenderer::nextSampleTick() const {
  return static_cast<uint64_t>(base_ + tickOfSample(next_));
}

void SpeakerRenderer::alignClock(uint64_t programTick) {
  base_ = static_cast<int64_t>(programTick) - tickOfSample(next_);
}

uint64_t SpeakerRenderer::framesReadyBy(uint64_t programTick) const {
  const int64_t at = static_cast<int64_t>(programTick + delayTicks()) - base_;
  if (at < 0) return 0;
  const uint64_t ready = sampleOf(at) + 1;  // samples 0 .. sampleOf(at) cannot change any more
  return ready > next_ ? ready - next_ : 0;
}

int64_t SpeakerRenderer::earliestOpenTick() const {
  if (next_ == 0) return 0;
  // The smallest tick whose sample is next_ - 1 or later, so that its edge reaches next_.
  const uint64_t num = (next_ - 1) * kPitHz;
  return static_cast<int64_t>((num + kSampleRate - 1) / kSampleRate);
}

int64_t SpeakerRenderer::placeEvent(uint64_t tick, int64_t delay, int64_t& slip) const {
  // In silence nothing sounding can be stretched, so late changes stop being shifted.
  if (toneLevel_ == 0 && bellLevel_ == 0) slip = 0;
  const int64_t floor = std::max(lastStep_, earliestOpenTick());
  int64_t at = static_cast<int64_t>(tick) + delay - base_ + slip;
  if (at < floor) {
    slip += floor - at;
    at = floor;
  }
  return at;
}

void SpeakerRenderer::render(std::span<int16_t> out) {
  if (out.empty()) return;
  timeline_.takeAll(incoming_);
  queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
  incoming_.clear();

  const int64_t delay = static_cast<int64_t>(delayTicks());
  const float gain = volume() * 32767.0f;
  const uint64_t first = next_;
  const uint64_t end = next_ + out.size();
  for (;;) {
    // The earliest of the next change, the bell's end and the two waves' next edges; on a tie
    // the change goes first, so that a count written at a reload is the one reloaded.
    bool found = false;
    int64_t at = 0;
    int64_t slip = slip_;
    StepSource source = StepSource::Event;
    auto consider = [&](int64_t tick, StepSource from) {
      if (!found || tick < at) {
        found = true;
        at = tick;
        source = from;
      }
    };
    if (!queue_.empty()) consider(placeEvent(queue_.front().tick, delay, slip), StepSource::Event);
    if (bellLevel_ != 0) consider(bellEnd_, StepSource::BellEnd);
    if (toneLevel_ != 0) consider(toneEdge_, StepSource::ToneEdge);
    if (bellLevel_ != 0) consider(bellEdge_, StepSource::BellEdge);
    if (!found || sampleOf(at) + 1 >= end) break;

    emitUntil(sampleOf(at) + 1, out, first, gain);
    switch (source) {
      case StepSource::Event:
        slip_ = slip;
        apply(queue_.front(), at);
        queue_.pop_front();
        break;
      case StepSource::BellEnd:
        addStep(-bellLevel_, at);
        bellLevel_ = 0;
        break;
      case StepSource::ToneEdge:
        toggleTone(at);
        break;
      case StepSource::BellEdge:
        toggleBell(at);
        break;
    }
    lastStep_ = at;
  }
  emitUntil(end, out, first, gain);
}

void SpeakerRenderer::emitUntil(uint64_t sample, std::span<int16_t> out, uint64_t first,
                                float gain) {
  for (; next_ < sample; ++next_) {
    float& residual = ring_[next_ & kRingMask];
    const float y = (static_cast<float>(level_) + residual) * gain;
    residual = 0.0f;
    const long v = std::lrint(std::clamp(y, -32768.0f, 32767.0f));
    out[next_ - first] = static_cast<int16_t>(v);
  }
}

void SpeakerRenderer::apply(const SpeakerEvent& event, int64_t at) {
  switch (event.kind) {
    case SpeakerEventKind::Reload:
      if (toneLevel_ != 0) {
        pendingCount_ = countOf(event.divisor);
        break;
      }
      [[fallthrough]];  // a count written at rest starts the tone
    case SpeakerEventKind::Start:
      addStep(1 - toneLevel_, at);
      toneLevel_ = 1;
      toneCount_ = countOf(event.divisor);
      pendingCount_ = 0;
      toneEdge_ = at + highHalf(toneCount_);
      break;
    case SpeakerEventKind::Stop:
      addStep(-toneLevel_, at);
      toneLevel_ = 0;
      pendingCount_ = 0;
      break;
    case SpeakerEventKind::Bell:
      addStep(1 - bellLevel_, at);
      bellLevel_ = 1;
      bellEdge_ = at + highHalf(countOf(kBellDivisor));
      bellEnd_ = at + static_cast<int64_t>(kBellTicks);
      break;
  }
}

void SpeakerRenderer::toggleTone(int64_t at) {
  if (pendingCount_ != 0) {
    toneCount_ = pendingCount_;
    pendingCount_ = 0;
  }
  toneLevel_ = -toneLevel_;
  addStep(2 * toneLevel_, at);
  toneEdge_ = at + (toneLevel_ > 0 ? highHalf(toneCount_) : lowHalf(toneCount_));
}

void SpeakerRenderer::toggleBell(int64_t at) {
  bellLevel_ = -bellLevel_;
  addStep(2 * bellLevel_, at);
  const uint32_t count = countOf(kBellDivisor);
  bellEdge_ = at + (bellLevel_ > 0 ? highHalf(count) : lowHalf(count));
}

void SpeakerRenderer::addStep(int delta, int64_t at) {
  if (delta == 0) return;
  // The edge lies `frac` of the way from sample i to sample i + 1; the ideal step changes the
  // samples from i + 1 on, and its residual corrects the next 32 of them.
  const uint64_t num = static_cast<uint64_t>(at) * kSampleRate;
  const uint64_t i = num / kPitHz;
  const double frac = static_cast<double>(num % kPitHz) / kPitHz;
  level_ += delta;
  const double offset = kStepOversampling * (1.0 - frac);  // table position of sample i + 1
  const int k0 = static_cast<int>(offset);
  const float t = static_cast<float>(offset - k0);
  const float d = static_cast<float>(delta);
  for (int j = 0; j < kStepSpan; ++j) {
    const int k = k0 + j * kStepOversampling;
    const float r = stepResidual_[k] + (stepResidual_[k + 1] - stepResidual_[k]) * t;
    ring_[(i + 1 + j) & kRingMask] += d * r;
  }
}

}  // namespace zx::platform
