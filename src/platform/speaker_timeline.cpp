/*
 * Queues stamped changes from one thread until another takes them all in one swap. Every method
 * locks the same mutex. The last tick and last bell are kept apart from the queue, so
 * soundsUntil() still answers after takeAll() has emptied it.
 */
#include "platform/speaker_timeline.h"

#include <algorithm>
#include <utility>

namespace zx::platform {

void SpeakerTimeline::clockTakenBack(uint64_t tick) {
  std::lock_guard lock(mutex_);
  lastTick_ = std::min(lastTick_, tick);
}

void SpeakerTimeline::append(SpeakerEvent event) {
  std::lock_guard lock(mutex_);
  event.tick = std::max(event.tick, lastTick_);
  lastTick_ = event.tick;
  if (event.kind == SpeakerEventKind::Bell) {
    rang_ = true;
    lastBellTick_ = event.tick;
  }
  if (events_.size() >= kMaxPending) {
    events_.pop_front();
    ++dropped_;
  }
  events_.push_back(event);
}

uint64_t SpeakerTimeline::soundsUntil(uint64_t bellTicks) const {
  std::lock_guard lock(mutex_);
  return rang_ ? std::max(lastTick_, lastBellTick_ + bellTicks) : lastTick_;
}

void SpeakerTimeline::takeAll(std::deque<SpeakerEvent>& into) {
  // Emptied before the lock is taken, so that destroying old elements never holds up append().
  into.clear();
  std::lock_guard lock(mutex_);
  std::swap(into, events_);
}

size_t SpeakerTimeline::pending() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

uint64_t SpeakerTimeline::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace zx::platform
