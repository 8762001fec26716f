#include "host/headless/headless_host.h"

#include <cstdio>

#include "platform/machine.h"

namespace zx::host {

void applyScriptEvent(platform::Machine& m, const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      m.keyboard().keyEvent(*e.key, true);
      m.keyboard().keyEvent(*e.key, false);
      break;
    case ScriptEvent::Kind::Press:
      m.keyboard().keyEvent(*e.key, true);
      break;
    case ScriptEvent::Kind::Release:
      m.keyboard().keyEvent(*e.key, false);
      break;
    case ScriptEvent::Kind::Pointer:
      m.mouse().setPosition(static_cast<int16_t>(4 * e.x), static_cast<int16_t>(2 * e.y));
      break;
    case ScriptEvent::Kind::Mouse:
      m.mouse().setPosition(static_cast<int16_t>(e.x), static_cast<int16_t>(e.y));
      break;
    case ScriptEvent::Kind::Buttons:
      m.mouse().setButtons(e.buttons);
      break;
    case ScriptEvent::Kind::Close:
      m.requestClose();
      break;
    case ScriptEvent::Kind::Rewind:
      m.requestRewind(static_cast<uint32_t>(e.x));
      break;
    case ScriptEvent::Kind::Save:
      m.requestSave();
      break;
    case ScriptEvent::Kind::Load:
      m.requestLoad();
      break;
  }
}

uint32_t HeadlessHost::timeOfDay() {
  if (!script_.timesOfDay.empty()) {
    const uint32_t t = script_.timesOfDay.front();
    script_.timesOfDay.pop_front();
    return t;
  }
  const uint64_t hundredths = clock_ * 100u / platform::kPitHz;
  return static_cast<uint32_t>((startTimeOfDay + hundredths) % (24u * 360000u));
}

bool HeadlessHost::deliverFront(platform::Machine& m) {
  const TimedEvent first = script_.timeline.front();
  do {
    ScriptEvent e = script_.timeline.front().event;
    script_.timeline.pop_front();
    applyScriptEvent(m, e);
    // The frames of the events after a rewind or a load count from where the flight goes back
    // to: they wait for it.
    if (e.kind == ScriptEvent::Kind::Rewind || e.kind == ScriptEvent::Kind::Load) return true;
  } while (first.positioned && !script_.timeline.empty() && script_.timeline.front().positioned &&
           script_.timeline.front().group == first.group);
  return false;
}

void HeadlessHost::noteDiverged(const PumpPosition& at) {
  if (diverged_) return;
  diverged_ = true;
  std::fprintf(stderr,
               "zephraxon: the recorded input no longer matches this run (frame %u, step %u); "
               "replaying on as well as it can\n",
               at.frame, at.step);
}

bool HeadlessHost::deliverDue(platform::Machine& m, const PumpPosition& at) {
  bool delivered = false;
  while (!script_.timeline.empty()) {
    const TimedEvent& t = script_.timeline.front();
    if (!t.positioned) {
      if (t.frame > at.frame) break;
      delivered = true;
      if (deliverFront(m)) break;
      continue;
    }
    const PumpPosition& p = t.position;
    const bool late = p.frame < at.frame || (p.frame == at.frame && p.step < at.step);
    const bool here = p.frame == at.frame && p.step == at.step && p.phase == at.phase;
    if (!late && !here) break;
    if (late) noteDiverged(at);
    deliverFront(m);
    delivered = true;
    // A wait takes one recorded poll's events at each of its polls.
    if (here && at.phase == PumpPhase::Wait) break;
  }
  return delivered;
}

void HeadlessHost::paceFrame() {
  // Paced as in the window, on the virtual clock.
  if (fps_ == 0) return;
  clock_ = platform::nextFrameStart(frameStart_, clock_, fps_, platform::kPitHz);
  frameStart_ = clock_;
}

void HeadlessHost::pump(platform::Machine& m, platform::PumpKind kind) {
  if (kind == platform::PumpKind::Rewind) {
    // A frame of a rewind (Backspace held): paced like a frame, and given the next event of the
    // timeline at once (the frame numbers go back while it lasts).
    paceFrame();
    outputs.pumpWav(m);
    if (!script_.timeline.empty()) {
      deliverFront(m);
    } else {
      m.requestClose(
          "the script has no more input while the flight rewinds; ending as if the "
          "window had been closed");
    }
    return;
  }
  if (kind == platform::PumpKind::Frame) {
    paceFrame();
    outputs.framePresented(m);
  }
  outputs.pumpWav(m);
  const PumpPosition at = m.pumpPosition();
  const bool delivered = deliverDue(m, at);
  if (kind != platform::PumpKind::Wait) return;
  // A wait's first poll gets only what is due: a key already in the console key buffer or a
  // button already held ends the wait with no scripted event used. Scripted input answers a wait
  // only once a whole pass of its loop has found nothing.
  const bool firstPoll = !waitPassed_;
  waitPassed_ = true;
  if (delivered || firstPoll) return;
  // A recorded wait that asks for more than its recording had: the run went another way. The
  // wait's first poll may still be followed by the recorded ones of its later polls.
  if (!script_.timeline.empty() && script_.timeline.front().positioned) {
    if (at.phase == PumpPhase::Step) return;
    noteDiverged(at);
    deliverFront(m);
    return;
  }
  if (!script_.onWait.empty()) {
    ScriptEvent e = script_.onWait.front();
    script_.onWait.pop_front();
    applyScriptEvent(m, e);
    return;
  }
  if (!script_.timeline.empty()) {
    deliverFront(m);
    return;
  }
  m.requestClose(
      "the script has no more input while the program waits for it; ending as if "
      "the window had been closed");
}

}  // namespace zx::host
