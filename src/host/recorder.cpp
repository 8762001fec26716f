#include "host/recorder.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/machine.h"

namespace zx::host {

namespace {
const char* phaseWord(PumpPhase p) {
  switch (p) {
    case PumpPhase::Step:
      return "at";
    case PumpPhase::Wait:
      return "wait";
    case PumpPhase::Delay:
      return "delay";
  }
  return "at";
}

bool endedBySignal(int code) {
  return code == 128 + SIGINT || code == 128 + SIGTERM || code == 128 + SIGHUP;
}
}  // namespace

Recorder::Recorder(platform::Host& inner, std::ostream& out, KeptText::Output output)
    : inner_(inner),
      out_(out),
      kept_(out, std::move(output),
            "zephraxon: the recording cannot be cut short where it is written: it keeps the "
            "frames rewound and will not replay the flight as kept") {
  kept_.write("# A recorded flight: replay it with zephraxon --headless --script FILE\n");
}

uint32_t Recorder::timeOfDay() {
  const uint32_t t = inner_.timeOfDay();
  kept_.write("time " + std::to_string(t) + "\n");
  out_.flush();
  return t;
}

void Recorder::frameBoundary(platform::Machine& m) {
  kept_.frameEnds(m.framesPresented());
  inner_.frameBoundary(m);
}

void Recorder::flightRewound(platform::Machine& m, uint32_t frame) {
  kept_.rewound(frame);
  frameWritten_ = false;  // the next group says its frame again
  lastWritten_ = 0;
  inner_.flightRewound(m, frame);
}

void Recorder::flightSaved(platform::Machine& m, uint32_t slot) {
  kept_.saved(slot);
  inner_.flightSaved(m, slot);
}

void Recorder::flightLoaded(platform::Machine& m, uint32_t slot) {
  kept_.loaded(slot);
  frameWritten_ = false;
  lastWritten_ = 0;
  inner_.flightLoaded(m, slot);
}

std::vector<std::string> Recorder::pumpLines(platform::Machine& m, int16_t x, int16_t y,
                                             uint16_t buttons, uint16_t latched,
                                             bool closed) const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < keys_.size(); ++i) {
    ScriptEvent e;
    e.key = keys_[i].key;
    e.kind = keys_[i].pressed ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
    if (keys_[i].pressed && i + 1 < keys_.size() && !keys_[i + 1].pressed &&
        keys_[i + 1].key == keys_[i].key) {
      e.kind = ScriptEvent::Kind::Key;
      ++i;
    }
    lines.push_back(scriptLine(e));
  }
  const platform::MouseDriver& mouse = m.mouse();
  if (mouse.x() != x || mouse.y() != y) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Mouse;
    e.x = mouse.x();
    e.y = mouse.y();
    lines.push_back(scriptLine(e));
  }
  // The buttons as the pump left them, with the presses that came and went in it first: the
  // driver keeps those for the program's next read, and so does the replay.
  auto buttonsLine = [&lines](uint16_t bits) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Buttons;
    e.buttons = bits;
    lines.push_back(scriptLine(e));
  };
  const uint16_t pressed = static_cast<uint16_t>(mouse.latched() & ~latched);
  uint16_t now = buttons;
  if (pressed & now) {  // held, let go and pressed again
    now = static_cast<uint16_t>(now & ~pressed);
    buttonsLine(now);
  }
  if (static_cast<uint16_t>(mouse.buttons() | pressed) != now) {
    now = static_cast<uint16_t>(mouse.buttons() | pressed);
    buttonsLine(now);
  }
  if (mouse.buttons() != now) buttonsLine(mouse.buttons());
  if (!closed && m.closeRequested()) lines.emplace_back("close");
  return lines;
}

void Recorder::writeGroup(const PumpPosition& at, const std::vector<std::string>& lines) {
  std::string text;
  if (!frameWritten_ || writtenFrame_ != at.frame) {
    text += "frame " + std::to_string(at.frame) + "\n";
    frameWritten_ = true;
    writtenFrame_ = at.frame;
  }
  text += std::string(phaseWord(at.phase)) + " " + std::to_string(at.step) + "\n";
  for (const std::string& line : lines) {
    text += line + "\n";
    if (line == "close") closeWritten_ = true;
  }
  kept_.write(text);
  out_.flush();
  lastWritten_ = pumps_;
}

void Recorder::pump(platform::Machine& m, platform::PumpKind kind) {
  if (attached_ != &m) {
    attached_ = &m;
    m.keyboard().setObserver([this](const platform::PcKey& key, bool pressed) {
      keys_.push_back({&key, pressed});
    });
  }
  if (kind == platform::PumpKind::Rewind) {
    // A rewound frame is no moment of the kept flight: what it brought is not written (the keys
    // left held then are given again when the flight plays on).
    inner_.pump(m, kind);
    keys_.clear();
    return;
  }
  ++pumps_;
  last_ = m.pumpPosition();
  const int16_t x = m.mouse().x(), y = m.mouse().y();
  const uint16_t buttons = m.mouse().buttons();
  const uint16_t latched = m.mouse().latched();
  const bool closed = m.closeRequested();
  // Keys that reached the keyboard since the last pump (given again as the flight plays on after
  // a rewind) arrive with this one.
  inner_.pump(m, kind);
  const std::vector<std::string> lines = pumpLines(m, x, y, buttons, latched, closed);
  keys_.clear();
  if (!lines.empty()) writeGroup(last_, lines);
}

void Recorder::programEnds(platform::Machine& m, int code) {
  if (attached_) attached_->keyboard().setObserver(nullptr);
  attached_ = nullptr;
  // A run stopped by a signal ends its replay at the same pump, as if the window were closed.
  if (endedBySignal(code) && !closeWritten_ && pumps_ > 0) {
    if (lastWritten_ == pumps_) {
      kept_.write("close\n");
    } else {
      writeGroup(last_, {"close"});
    }
    kept_.write("# the recorded run was ended by a signal here\n");
    closeWritten_ = true;
  }
  out_.flush();
  inner_.programEnds(m, code);
}

}  // namespace zx::host
