#include "platform/speaker.h"

#include <algorithm>

#include "platform/speaker_timeline.h"

namespace zx::platform {

namespace {

// The tone dividend's high word is 18, so a request of 18 Hz or less would overflow the 16-bit
// quotient and is ignored.
constexpr uint16_t kHighestIgnoredHz = 18;

}  // namespace

void Speaker::sound(uint64_t tick, uint16_t hz) {
  if (hz <= kHighestIgnoredHz) return;
  divisor_ = static_cast<uint16_t>(kToneDividend / hz);
  // Switched on from rest, the channel is reprogrammed and starts a fresh period; while it sounds
  // only the count is rewritten, and the timer takes it at its next reload.
  const SpeakerEventKind kind = on_ ? SpeakerEventKind::Reload : SpeakerEventKind::Start;
  on_ = true;
  if (!muted_) timeline_.append({tick, kind, divisor_});
}

void Speaker::noSound(uint64_t tick) {
  if (!on_) return;
  on_ = false;
  if (!muted_) timeline_.append({tick, SpeakerEventKind::Stop, 0});
}

void Speaker::bell(uint64_t tick) {
  if (!muted_) timeline_.append({tick, SpeakerEventKind::Bell, 0});
}

void Speaker::silence(uint64_t tick) {
  if (on_) timeline_.append({tick, SpeakerEventKind::Stop, 0});
}

void Speaker::resume(uint64_t tick) {
  if (on_) timeline_.append({tick, SpeakerEventKind::Start, divisor_});
}

uint16_t Speaker::currentHz() const {
  if (!on_ || divisor_ == 0) return 0;
  const uint32_t hz = (kPitHz + divisor_ / 2u) / divisor_;
  return static_cast<uint16_t>(std::min<uint32_t>(hz, 0xFFFF));
}

}  // namespace zx::platform
