// Records a run's input as a script that replays it exactly (`--record FILE`). The recorder wraps
// whichever host delivers the input (the window, or a headless run) and watches the machine's
// input entry points: it sees each key event as it reaches the keyboard, compares the mouse
// driver's position and buttons and the close request before and after each pump (the program
// only looks at them between pumps), and writes every time of day the program reads. Each pump
// that brought anything is written under its position (frame, step, phase: see script.h), so a
// headless replay delivers it at the same pump of the same run, on any clock.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/kept_text.h"
#include "host/script.h"
#include "platform/host.h"

namespace zx::host {

class Recorder final : public platform::Host {
 public:
  // Writes to `out`, which must outlive the recorder; the recorder must outlive the run's
  // machine or see its programEnds. Each group of input is flushed as it is written, so a
  // RunOutput behind `out` has it in its file at once. `output` cuts the output back to a length
  // when the flight is rewound or an earlier save is loaded, and reads back what a cut takes
  // from a save (the recording holds the flight as kept, see KeptText); without it, or when it
  // fails, the recording keeps what was undone and says so once.
  Recorder(platform::Host& inner, std::ostream& out, KeptText::Output output = {});

  uint64_t nowTicks() override { return inner_.nowTicks(); }
  void sleepUntil(uint64_t tick) override { inner_.sleepUntil(tick); }
  uint32_t timeOfDay() override;
  void pump(platform::Machine& m, platform::PumpKind kind) override;
  void inputWaitBegins(platform::Machine& m) override { inner_.inputWaitBegins(m); }
  void setPointerCaptured(bool captured) override { inner_.setPointerCaptured(captured); }
  void programEnds(platform::Machine& m, int code) override;
  void frameBoundary(platform::Machine& m) override;
  void flightRewound(platform::Machine& m, uint32_t frame) override;
  void flightSaved(platform::Machine& m, uint32_t slot) override;
  void flightLoaded(platform::Machine& m, uint32_t slot) override;
  // The length of the recording as kept so far.
  uint64_t keptBytes() const { return kept_.size(); }

 private:
  struct KeyEvent {
    const platform::PcKey* key;
    bool pressed;
  };
  // The lines of one pump's input: key events in order (a press at once released is one `key`),
  // then the mouse and the buttons as the pump left them, then the close.
  std::vector<std::string> pumpLines(platform::Machine& m, int16_t x, int16_t y, uint16_t buttons,
                                     uint16_t latched, bool closed) const;
  void writeGroup(const PumpPosition& at, const std::vector<std::string>& lines);

  platform::Host& inner_;
  std::ostream& out_;
  KeptText kept_;
  platform::Machine* attached_ = nullptr;
  std::vector<KeyEvent> keys_;
  PumpPosition last_;         // the position of the last pump
  uint64_t pumps_ = 0;        // pumps so far
  uint64_t lastWritten_ = 0;  // the pump whose group was written last (0: none)
  bool frameWritten_ = false;
  uint32_t writtenFrame_ = 0;
  bool closeWritten_ = false;
};

}  // namespace zx::host
