#include "host/headless/headless_host.h"

#include "platform/machine.h"

namespace zx::host {

void applyScriptEvent(platform::Machine& m, const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      m.keyboard().keyEvent(*e.key, true);
      m.keyboard().keyEvent(*e.key, false);
      break;
    case ScriptEvent::Kind::Press: m.keyboard().keyEvent(*e.key, true); break;
    case ScriptEvent::Kind::Release: m.keyboard().keyEvent(*e.key, false); break;
    case ScriptEvent::Kind::Pointer:
      m.mouse().setPosition(static_cast<int16_t>(4 * e.x), static_cast<int16_t>(2 * e.y));
      break;
    case ScriptEvent::Kind::Buttons: m.mouse().setButtons(e.buttons); break;
    case ScriptEvent::Kind::Close: m.requestClose(); break;
  }
}

uint32_t HeadlessHost::timeOfDay() {
  const uint64_t hundredths = clock_ * 100u / platform::kPitHz;
  return static_cast<uint32_t>((startTimeOfDay + hundredths) % (24u * 360000u));
}

void HeadlessHost::apply(platform::Machine& m, const ScriptEvent& e) { applyScriptEvent(m, e); }

void HeadlessHost::pump(platform::Machine& m, platform::PumpKind kind) {
  if (kind == platform::PumpKind::Frame) {
    if (fps_ > 0) {
      // As in the window: a frame starts one frame period after the one before, or at once when
      // the frame took longer than that (its waits, a picture waiting for a key).
      const uint64_t next = frameStart_ + platform::kPitHz / fps_;
      if (clock_ < next) clock_ = next;
      frameStart_ = clock_;
    }
    outputs.framePresented(m);
  }
  outputs.pumpWav(m);
  bool delivered = false;
  while (!script_.timeline.empty() && script_.timeline.front().frame <= m.framesPresented()) {
    ScriptEvent e = script_.timeline.front().event;
    script_.timeline.pop_front();
    apply(m, e);
    delivered = true;
  }
  if (kind != platform::PumpKind::Wait || delivered) return;
  if (!script_.onWait.empty()) {
    ScriptEvent e = script_.onWait.front();
    script_.onWait.pop_front();
    apply(m, e);
    return;
  }
  if (!script_.timeline.empty()) {
    ScriptEvent e = script_.timeline.front().event;
    script_.timeline.pop_front();
    apply(m, e);
    return;
  }
  m.requestClose("the script has no more input while the program waits for it; ending as if "
                 "the window had been closed");
}

}  // namespace zx::host
