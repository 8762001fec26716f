// The PC the program runs on: video memory and DAC, the graphics library, the text console and
// its key buffer, the keyboard and mouse, the speaker, the clock, files, the frame heap, random
// numbers and the exit chain. One Machine is one run of the program; tests make fresh ones.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/flight_progress.h"
#include "platform/graph.h"
#include "platform/hit_boxes.h"
#include "platform/host.h"
#include "platform/host_answers.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
#include "platform/pump_position.h"
#include "platform/speaker.h"
#include "platform/speaker_timeline.h"
#include "platform/text_screen.h"
#include "platform/video_memory.h"

namespace zx::platform {

// Display refresh of the VGA mode: retraces begin 70 times a second and last about 1.4 ms.
constexpr uint32_t kRefreshHz = 70;
constexpr uint64_t kRetraceTicks = 1700;

uint64_t ticksFromMs(uint32_t ms);

struct MachineOptions {
  // Where every line written to the console is mirrored (nullptr: nowhere).
  std::FILE* consoleMirror = stdout;
  // Colour the mirrored text with ANSI sequences (only for a terminal).
  bool ansiColours = false;
};

// Everything of the machine a frame of flight reads or leaves behind, at the end of a frame: the
// devices' program-side state, the console, random numbers, the count of frames and pumps. What
// is not in it: the host's clock (it goes on), the keys held on the device, the open files
// themselves (their records are marked by whoever holds them, see Files::mark).
struct MachineState {
  VideoMemory video;
  Dac dac;
  Graph::DrawingState graph;
  TextScreen text;
  KeyboardPort::State keyboard;
  MouseDriver mouse;
  uint16_t speakerDivisor = 0;
  bool speakerOn = false;
  uint16_t ioResult = 0;
  uint32_t randSeed = 0;
  HitShapes hitBoxes;  // the hit-box view of the frame
  FlightProgress flightProgress;
  uint32_t framesPresented = 0;
  int waitDepth = 0;
  int waitsBegun = 0;
  bool pointerCaptured = false;
  PumpCounter pumps;
  PumpPosition lastPump;
};

// What the host asked of the flight itself at its last pump (a headless script's `rewind N`,
// `save`, `load`; the window's quick-save keys). Taken by the game loop at the end of a frame.
struct PracticeRequest {
  uint32_t rewindFrames = 0;
  bool save = false;
  bool load = false;
  bool any() const { return rewindFrames != 0 || save || load; }
};

class Machine {
 public:
  explicit Machine(Host& host, MachineOptions options = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  Host& host() { return host_; }
  VideoMemory& video() { return video_; }
  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }
  Graph& graph() { return graph_; }
  const Graph& graph() const { return graph_; }
  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }
  const VideoMemory& video() const { return video_; }
  Files& files() { return files_; }
  KeyboardPort& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  Speaker& speaker() { return speaker_; }
  SpeakerTimeline& speakerTimeline() { return *timeline_; }

  // --- clock, speaker ---
  uint64_t nowTicks();
  void delay(uint16_t ms);
  void sound(uint16_t hz) { speaker_.sound(nowTicks(), hz); }
  void noSound() { speaker_.noSound(nowTicks()); }

  // --- the display's vertical retrace (input status port 3DAh, bit 3) ---
  bool inRetrace();
  void waitWhileRetrace();  // returns once no retrace is in progress
  void waitForRetrace();    // returns at the start of the next retrace

  // --- console ---
  void setTextColor(uint8_t colour) { text_.setColour(colour); }
  void writeText(std::string_view text);
  void writeLine(std::string_view text);
  // Looks at the host's input, then says whether a key waits in the console key buffer.
  bool keyPressed();
  // Whether a key waits in the console key buffer, without looking at the host's input.
  bool keyWaiting() const { return keyboard_.keyWaiting(); }
  // The next key of the console key buffer, waiting for one: a character, or 0 then a scan code.
  uint8_t readKey();

  // --- waits for typed input: the host is told once per wait, however many polls it takes ---
  // `clicks`: a click of the mouse ends the wait as a key does (else only a key does).
  void beginInputWait(bool clicks = false);
  void endInputWait();
  bool waitingForInput() const { return waitDepth_ > 0; }
  // Whether the wait begun last takes a click (a picture) or only keys (the menu).
  bool inputWaitTakesClicks() const { return waitTakesClicks_; }
  int inputWaitsBegun() const { return waitsBegun_; }

  // --- random numbers ---
  uint16_t random(uint16_t n);
  void randomize();
  uint32_t randSeed() const { return randSeed_; }
  void setRandSeed(uint32_t seed) { randSeed_ = seed; }

  // --- the frame heap: one block taken at the start of each frame, given back at its end ---
  uint8_t* allocateFrame();
  void releaseFrame();

  // --- the exit chain: each procedure runs once, the last joined first ---
  void joinExitChain(std::function<void()> procedure);
  void runExitChain();

  // --- frames, pointer, ending ---
  // The hit-box view's shapes of the frame presented next, as the game drew them up (shown by
  // views of the host only). A wait for typed input puts another picture on the screen, so it
  // makes them stale.
  void setHitBoxes(const HitShapes& shapes) { hitBoxes_ = shapes; }
  const HitShapes& hitBoxes() const { return hitBoxes_; }
  // How far the flight has come, as of the frame presented last; kept after the flight ends, for
  // the summary at the end of the game.
  void setFlightProgress(const FlightProgress& p) { flightProgress_ = p; }
  const FlightProgress& flightProgress() const { return flightProgress_; }
  void framePresented();
  uint32_t framesPresented() const { return framesPresented_; }
  void setPointerCaptured(bool captured);
  bool pointerCaptured() const { return pointerCaptured_; }
  // The host asks the program to end (the window's close button, an exhausted script).
  void requestClose(std::string reason = {});
  bool closeRequested() const { return closeRequested_; }
  // A signal number set asynchronously (SIGINT, SIGTERM, SIGHUP) ends the program at the next pump.
  void setSignalSource(const std::atomic<int>* source) { signalSource_ = source; }
  bool signalPending() const { return signalSource_ && signalSource_->load() != 0; }
  void pump(PumpKind kind);
  // Where the last pump was in the run (frames presented, step since the last frame).
  const PumpPosition& pumpPosition() const { return lastPump_; }

  // --- the flight kept and taken back (rewind, quick saves) ---
  void saveState(MachineState& into) const;
  // Takes the machine back; the speaker goes to the saved state without a sound.
  void restoreState(const MachineState& from);
  // Logs every answer of the host from now on into `log` (nullptr: stops logging).
  void logAnswers(HostAnswers* log);
  // Runs on the answers of `log` from `from` instead of the host's: no waits, no sound, no
  // console mirror (nullptr: back to the host).
  void replayAnswers(const HostAnswers* log, AnswerMark from = {});
  bool replaying() const { return replay_ != nullptr; }
  // A rewind: the speaker falls silent and the host shows rewound frames until it ends, when
  // the speaker sounds again as the flight's state says.
  void beginRewind();
  void showRewoundFrame();
  void endRewind();
  bool rewinding() const { return rewinding_; }
  void requestRewind(uint32_t frames) { request_.rewindFrames += frames; }
  void requestSave() { request_.save = true; }
  void requestLoad() { request_.load = true; }
  // Tell the host (see Host::frameBoundary and the rest); nothing while frames are run again.
  void frameBoundary() {
    if (!replay_) host_.frameBoundary(*this);
  }
  void flightRewound(uint32_t frame) { host_.flightRewound(*this, frame); }
  void flightSaved(uint32_t slot) { host_.flightSaved(*this, slot); }
  void flightLoaded(uint32_t slot) { host_.flightLoaded(*this, slot); }
  PracticeRequest takePracticeRequest() {
    PracticeRequest r = request_;
    request_ = {};
    return r;
  }

 private:
  uint32_t timeOfDay();
  void sleepUntil(uint64_t tick);
  // Ends the run (ProgramEnd) when a signal came; endIfAsked also when the host asked to close.
  void endOnSignal() const;
  void endIfAsked() const;
  void mirror(std::string_view text, bool lineEnd);
  Host& host_;
  MachineOptions options_;
  VideoMemory video_;
  Dac dac_;
  Graph graph_{video_};
  TextScreen text_;
  Files files_;
  KeyboardPort keyboard_;
  MouseDriver mouse_;
  std::unique_ptr<SpeakerTimeline> timeline_;
  Speaker speaker_;
  uint32_t randSeed_ = 0;
  std::unique_ptr<std::array<uint8_t, kVideoBytes>> frameHeap_;
  bool frameTaken_ = false;
  std::vector<std::function<void()>> exitChain_;
  HitShapes hitBoxes_;
  FlightProgress flightProgress_;
  uint32_t framesPresented_ = 0;
  int waitDepth_ = 0;
  int waitsBegun_ = 0;
  bool waitTakesClicks_ = false;
  bool pointerCaptured_ = false;
  bool closeRequested_ = false;
  std::string closeReason_;
  const std::atomic<int>* signalSource_ = nullptr;
  uint8_t mirrorColour_ = 255;
  bool mirrorAtLineStart_ = true;
  PumpCounter pumpCounter_;
  PumpPosition lastPump_;
  HostAnswers* log_ = nullptr;
  const HostAnswers* replay_ = nullptr;
  AnswerMark cursor_;
  bool rewinding_ = false;
  bool inHost_ = false;  // inside a call of the host: its readings of the clock are its own
  PracticeRequest request_;
};

}  // namespace zx::platform
