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
#include "platform/graph.h"
#include "platform/hit_boxes.h"
#include "platform/host.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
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
  uint64_t nowTicks() { return host_.nowTicks(); }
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
  // What the game tested in the frame it presents next (shown by views of the host only). A wait
  // for typed input puts another picture on the screen, so it makes them stale.
  void setHitBoxes(const HitBoxes& boxes) { hitBoxes_ = boxes; }
  const HitBoxes& hitBoxes() const { return hitBoxes_; }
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

 private:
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
  HitBoxes hitBoxes_;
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
};

}  // namespace zx::platform
