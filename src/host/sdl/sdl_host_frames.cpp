// The window host's pumps: the frame clock, the pause in the background, the title's notes and
// the present.
#include "host/sdl/sdl_window_host.h"

namespace zx::host {

using namespace sdl_window;

void SdlHost::pump(platform::Machine& m, PumpKind kind) {
  if (!started_) start(m);
  switch (kind) {
    case PumpKind::Frame:
      // Shown at once, then the wait for the frame's end, then the freshest input for the next.
      present(m, true);
      outputs.framePresented(m);
      paceFrame();
      handleEvents(m, 0);
      break;
    case PumpKind::Rewind:
      // A rewound frame, paced as the flight was flown.
      present(m, true);
      paceFrame();
      handleEvents(m, 0);
      break;
    case PumpKind::Retrace:
      present(m, false);
      handleEvents(m, 0);
      break;
    case PumpKind::Wait:
    case PumpKind::Delay: {
      const uint64_t sincePresent = clock_.now() - lastPresent_;
      const bool due = sincePresent >= kIdlePresentTicks;
      if (due) present(m, false);
      int waitMs = 0;
      if (kind == PumpKind::Wait) {
        // A picture held back by the rate of idle presents wakes the wait when it is due.
        waitMs = due ? kWaitEventMs
                     : static_cast<int>(((kIdlePresentTicks - sincePresent) * 1000 + kPitHz - 1) /
                                        kPitHz);
      }
      if (waitMs > 0) {
        const SdlAudio::QuietHold hold(audio_, m.speaker(), m.speakerTimeline(), clock_.now());
        handleEvents(m, waitMs);
      } else {
        handleEvents(m, 0);
      }
      break;
    }
    case PumpKind::Poll:
      handleEvents(m, 0);
      break;
  }
  if (outputs.wavFedByHost) {
    audio_.drainWav(outputs);
  } else {
    outputs.pumpWav(m);
  }
  expireTitleNote();
  if (options_.pauseWhenInactive && inactive()) pauseWhileInactive(m);
}

void SdlHost::showTitleNote(const std::string& note, const std::string& shown) {
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + note).c_str());
  titleNoteUntil_ = std::max<uint64_t>(1, clock_.now() + kTitleNoteTicks);
  pictureNote_ = shown;
  windowChanged_ = true;  // shown at a wait too, where an unchanged screen is not sent again
}

void SdlHost::expireTitleNote() {
  if (titleNoteUntil_ == 0 || clock_.now() < titleNoteUntil_) return;
  SDL_SetWindowTitle(window_, kTitle);
  titleNoteUntil_ = 0;
  windowChanged_ = true;
}

void SdlHost::pauseWhileInactive(platform::Machine& m) {
  audio_.setPaused(true);
  const auto from = std::chrono::steady_clock::now();
  while (inactive() && !m.closeRequested() && !m.signalPending()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, kPausedEventMs)) {
      handleEvent(m, e);
      while (SDL_PollEvent(&e)) handleEvent(m, e);
    }
    if (windowChanged_) present(m, false);  // uncovered or resized while paused
  }
  clock_.leaveOut(static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - from)
          .count()));
  input_.restartSteering(clock_.now());
  audio_.setPaused(false);
}

void SdlHost::paceFrame() {
  if (options_.fps == 0) return;
  const uint64_t now = clock_.now();
  frameStart_ = platform::nextFrameStart(frameStart_, now, options_.fps, kPitHz);
  if (frameStart_ > now) sleepLogged(frameStart_, true);  // on time: the cadence stays exact
}

void SdlHost::sleepUntil(uint64_t tick) {
  sleepLogged(tick, false);
}

void SdlHost::sleepLogged(uint64_t tick, bool pace) {
  if (!timing_.enabled()) {
    clock_.sleepUntil(tick);
    return;
  }
  if (clock_.now() >= tick) return;
  clock_.sleepUntil(tick);
  timing_.sleepEnded(platform::nanosecondsFromTicks(clock_.now() - tick), pace);
}

void SdlHost::present(platform::Machine& m, bool always) {
  PresentStats::Sample sample = stats_.begin();
  WindowPicture::Marks marks;
  marks.hitBoxes = hitBoxes_;
  marks.progress = progress_;
  marks.fps = options_.fps;
  if (titleNoteUntil_ != 0) marks.note = pictureNote_;
  if (progress_) presenter_->outputSize(marks.windowW, marks.windowH);
  marks.shape = shape();
  const ScreenPicture* picture = picture_.compose(m, always, windowChanged_, marks);
  if (!picture) return;
  presenter_->present(*picture, shape(), picture_.inBars());
  windowChanged_ = false;
  lastPresent_ = clock_.now();
  stats_.end(sample, picture_.graphics());
  timing_.present(always);
}

}  // namespace zx::host
