#include "platform/machine.h"

#include <csignal>

#include "platform/cp437.h"
#include "platform/program_end.h"

namespace zx::platform {

namespace {
constexpr uint16_t kHeapSegment = 0x0A11;
// Longest slice of a timed wait between two looks at the host's input (keeps a window alive
// during the longer pauses of the intro and the menu).
constexpr uint32_t kDelaySliceMs = 10;

// Rounded up, so that the period of a retrace's first tick is that retrace's own.
uint64_t retraceStart(uint64_t period) {
  return (period * kPitHz + kRefreshHz - 1) / kRefreshHz;
}
uint64_t periodOf(uint64_t tick) {
  return tick * kRefreshHz / kPitHz;
}

// ANSI foreground sequences for the 16 text colours.
const char* ansiColour(uint8_t colour) {
  static constexpr const char* kSeq[16] = {"\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m",
                                           "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[37m",
                                           "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m",
                                           "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m"};
  return kSeq[colour & 15u];
}
}  // namespace

uint64_t ticksFromMs(uint32_t ms) {
  return static_cast<uint64_t>(ms) * kPitHz / 1000u;
}

Machine::Machine(Host& host, MachineOptions options)
    : host_(host),
      options_(options),
      timeline_(std::make_unique<SpeakerTimeline>()),
      speaker_(*timeline_),
      frameHeap_(std::make_unique<std::array<uint8_t, kVideoBytes>>()) {}

Machine::~Machine() {
  // On a terminal, leave it as it was: colours reset and the prompt on a line of its own.
  if (options_.consoleMirror && options_.ansiColours) {
    if (mirrorColour_ != 255) std::fputs("\x1b[0m", options_.consoleMirror);
    if (!mirrorAtLineStart_) std::fputc('\n', options_.consoleMirror);
  }
  if (options_.consoleMirror) std::fflush(options_.consoleMirror);
}

uint64_t Machine::nowTicks() {
  if (replay_) {
    if (cursor_.ticks < replay_->ticks.size()) return replay_->ticks[cursor_.ticks++];
    return replay_->ticks.empty() ? 0 : replay_->ticks.back();
  }
  const uint64_t t = host_.nowTicks();
  // The host's own readings (its outputs, inside a pump) are not the program's.
  if (log_ && !inHost_) log_->ticks.push_back(t);
  return t;
}

uint32_t Machine::timeOfDay() {
  if (replay_) return cursor_.times < replay_->times.size() ? replay_->times[cursor_.times++] : 0;
  const uint32_t t = host_.timeOfDay();
  if (log_) log_->times.push_back(t);
  return t;
}

void Machine::sleepUntil(uint64_t tick) {
  if (!replay_) host_.sleepUntil(tick);
}

void Machine::delay(uint16_t ms) {
  uint64_t end = nowTicks() + ticksFromMs(ms);
  for (;;) {
    uint64_t now = nowTicks();
    if (now >= end) break;
    uint64_t slice = now + ticksFromMs(kDelaySliceMs);
    sleepUntil(slice < end ? slice : end);
    if (nowTicks() < end) pump(PumpKind::Delay);
  }
}

bool Machine::inRetrace() {
  uint64_t now = nowTicks();
  return now - retraceStart(periodOf(now)) < kRetraceTicks;
}

void Machine::waitWhileRetrace() {
  uint64_t now = nowTicks();
  uint64_t start = retraceStart(periodOf(now));
  if (now - start < kRetraceTicks) sleepUntil(start + kRetraceTicks);
}

void Machine::waitForRetrace() {
  uint64_t now = nowTicks();
  if (now - retraceStart(periodOf(now)) >= kRetraceTicks)
    sleepUntil(retraceStart(periodOf(now) + 1));
  pump(PumpKind::Retrace);
}

void Machine::mirror(std::string_view text, bool lineEnd) {
  std::FILE* out = options_.consoleMirror;
  if (!out || replay_) return;
  if (options_.ansiColours && mirrorColour_ != text_.colour() && !text.empty()) {
    mirrorColour_ = text_.colour();
    std::fputs(ansiColour(mirrorColour_), out);
  }
  // The console shows code page 437: what it shows goes out as UTF-8, so bytes above 127 read
  // right and no byte of a data file reaches the terminal as a control sequence. The bell is
  // the speaker's; line ends come from the console's own line end.
  std::string shown;
  for (char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (code == 7) continue;
    if (code == 0) {
      shown.push_back(' ');
    } else if (code >= 32 && code < 127) {
      shown.push_back(c);
    } else {
      appendUtf8(cp437ToUnicode(code), shown);
    }
  }
  std::fputs(shown.c_str(), out);
  if (!shown.empty()) mirrorAtLineStart_ = false;
  if (lineEnd) {
    if (options_.ansiColours && mirrorColour_ != 255) {
      std::fputs("\x1b[0m", out);
      mirrorColour_ = 255;
    }
    std::fputc('\n', out);
    mirrorAtLineStart_ = true;
  }
  // A standard output nobody reads any more (a closed pipe) ends the mirror quietly.
  if (std::fflush(out) != 0 || std::ferror(out)) options_.consoleMirror = nullptr;
}

void Machine::writeText(std::string_view text) {
  for (char c : text)
    if (c == 7) speaker_.bell(nowTicks());
  text_.write(text);
  mirror(text, false);
}

void Machine::writeLine(std::string_view text) {
  writeText(text);
  text_.newLine();
  mirror({}, true);
}

bool Machine::keyPressed() {
  pump(waitDepth_ > 0 ? PumpKind::Wait : PumpKind::Poll);
  return keyboard_.keyWaiting();
}

uint8_t Machine::readKey() {
  if (!keyboard_.keyWaiting()) {
    beginInputWait();
    while (!keyboard_.keyWaiting()) pump(PumpKind::Wait);
    endInputWait();
  }
  return keyboard_.takeKey();
}

void Machine::beginInputWait(bool clicks) {
  hitBoxes_.valid = false;
  if (waitDepth_++ == 0) {
    ++waitsBegun_;
    waitTakesClicks_ = clicks;
    if (!replay_) {
      inHost_ = true;
      host_.inputWaitBegins(*this);
      inHost_ = false;
    }
  }
}

void Machine::endInputWait() {
  if (waitDepth_ > 0) --waitDepth_;
}

uint16_t Machine::random(uint16_t n) {
  randSeed_ = randSeed_ * 134775813u + 1u;
  if (n == 0) return 0;
  return static_cast<uint16_t>((static_cast<uint64_t>(randSeed_) * n) >> 32);
}

void Machine::randomize() {
  uint32_t t = timeOfDay();
  // The seed is built from the clock's hours, minutes, seconds and hundredths.
  uint32_t hundredths = t % 100, seconds = (t / 100) % 60, minutes = (t / 6000) % 60,
           hours = t / 360000;
  randSeed_ = (((seconds << 8) | hundredths) << 16) | ((hours << 8) | minutes);
}

uint8_t* Machine::allocateFrame() {
  if (frameTaken_) runtimeError(kErrHeapOverflow, kHeapSegment, 0x0010);
  frameTaken_ = true;
  return frameHeap_->data();
}

void Machine::releaseFrame() {
  frameTaken_ = false;
}

void Machine::joinExitChain(std::function<void()> procedure) {
  exitChain_.push_back(std::move(procedure));
}

void Machine::runExitChain() {
  while (!exitChain_.empty()) {
    auto procedure = std::move(exitChain_.back());
    exitChain_.pop_back();
    if (procedure) procedure();
  }
}

void Machine::framePresented() {
  ++framesPresented_;
  pump(PumpKind::Frame);
}

void Machine::setPointerCaptured(bool captured) {
  if (captured == pointerCaptured_) return;
  pointerCaptured_ = captured;
  if (!replay_) host_.setPointerCaptured(captured);
}

void Machine::requestClose(std::string reason) {
  closeRequested_ = true;
  if (closeReason_.empty()) closeReason_ = std::move(reason);
}

void Machine::pump(PumpKind kind) {
  lastPump_ = pumpCounter_.next(kind, framesPresented_);
  if (replay_) {
    if (cursor_.pumps < replay_->pumps.size()) {
      const PumpAnswer& a = replay_->pumps[cursor_.pumps++];
      while (cursor_.keys < a.keysEnd && cursor_.keys < replay_->keys.size()) {
        const KeyAnswer& k = replay_->keys[cursor_.keys++];
        keyboard_.replayEvent(*k.key, k.pressed);
      }
      mouse_.setDevice(a.x, a.y, a.buttons, a.latched);
    }
    endOnSignal();
    return;
  }
  inHost_ = true;
  host_.pump(*this, kind);
  inHost_ = false;
  if (log_)
    log_->pumps.push_back(
        {log_->keys.size(), mouse_.x(), mouse_.y(), mouse_.buttons(), mouse_.latched()});
  // The world outside went on meanwhile: files are checked against the disk again.
  files_.timePassed();
  endIfAsked();
}

void Machine::endOnSignal() const {
  if (!signalSource_) return;
  const int sig = signalSource_->load();
  if (sig != 0) throw ProgramEnd{128 + sig, {}, "ended by a signal"};
}

void Machine::endIfAsked() const {
  endOnSignal();
  if (closeRequested_) throw ProgramEnd{0, {}, closeReason_};
}

void Machine::saveState(MachineState& into) const {
  into.video = video_;
  into.dac = dac_;
  into.graph = graph_.drawingState();
  into.text = text_;
  keyboard_.saveState(into.keyboard);
  into.mouse = mouse_;
  into.speakerDivisor = speaker_.divisor();
  into.speakerOn = speaker_.gateOn();
  into.ioResult = files_.ioResult();
  into.randSeed = randSeed_;
  into.hitBoxes = hitBoxes_;
  into.flightProgress = flightProgress_;
  into.framesPresented = framesPresented_;
  into.waitDepth = waitDepth_;
  into.waitsBegun = waitsBegun_;
  into.pointerCaptured = pointerCaptured_;
  into.pumps = pumpCounter_;
  into.lastPump = lastPump_;
}

void Machine::restoreState(const MachineState& from) {
  video_ = from.video;
  dac_ = from.dac;
  graph_.restoreDrawingState(from.graph);
  text_ = from.text;
  keyboard_.restoreState(from.keyboard);
  mouse_ = from.mouse;
  speaker_.restore(from.speakerDivisor, from.speakerOn);
  files_.setIoResult(from.ioResult);
  randSeed_ = from.randSeed;
  hitBoxes_ = from.hitBoxes;
  flightProgress_ = from.flightProgress;
  framesPresented_ = from.framesPresented;
  waitDepth_ = from.waitDepth;
  waitsBegun_ = from.waitsBegun;
  pumpCounter_ = from.pumps;
  lastPump_ = from.lastPump;
  if (pointerCaptured_ != from.pointerCaptured) setPointerCaptured(from.pointerCaptured);
}

void Machine::logAnswers(HostAnswers* log) {
  log_ = log;
  keyboard_.setAnswerLog(log ? &log->keys : nullptr);
}

void Machine::replayAnswers(const HostAnswers* log, AnswerMark from) {
  replay_ = log;
  cursor_ = from;
  speaker_.setMuted(log != nullptr || rewinding_);
}

void Machine::beginRewind() {
  if (rewinding_) return;
  rewinding_ = true;
  speaker_.silence(host_.nowTicks());
  speaker_.setMuted(true);
}

void Machine::showRewoundFrame() {
  // Not a step of the run: the pump count and the log of answers stay as they are.
  HostAnswers* const log = log_;
  logAnswers(nullptr);
  host_.pump(*this, PumpKind::Rewind);
  logAnswers(log);
  endIfAsked();
}

void Machine::endRewind() {
  if (!rewinding_) return;
  rewinding_ = false;
  speaker_.setMuted(replay_ != nullptr);
  speaker_.resume(host_.nowTicks());
}

}  // namespace zx::platform
