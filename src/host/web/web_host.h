// The web host: the game in a browser page. The page collects the DOM's input events and this
// host hands them to the machine at every pump; the screen goes into the page's canvas through
// the DAC's colours, the speaker through Web Audio. The program's blocking loops yield to the
// browser at every pump (the build runs the program as a resumable function), frames are paced on
// the browser's clock as in the window.
#pragma once

#include <cstdint>
#include <memory>

#include "host/host_outputs.h"
#include "platform/host.h"

namespace zx::host {

struct WebOptions {
  uint32_t fps = 30;              // frames of the game loop per second; 0: no pacing
  double mouseSensitivity = 1.0;  // as in the window
  float volume = 0.25f;           // 0 to 1 of full scale
  uint32_t audioLeadMs = 50;      // how far the sound is made ahead of the clock
};

class WebHostBase : public platform::Host {
 public:
  HostOutputs outputs;
};

std::unique_ptr<WebHostBase> makeWebHost(const WebOptions& options);

// A host that hands control to the browser now and then while another host (the headless one,
// on its virtual clock) runs a script: at most `intervalMs` of the browser's time pass between
// two yields, so the page stays alive while the run goes as fast as it can. It owns the inner
// host.
class YieldingHost final : public platform::Host {
 public:
  YieldingHost(std::unique_ptr<platform::Host> inner, double intervalMs);

  uint64_t nowTicks() override { return inner_->nowTicks(); }
  void sleepUntil(uint64_t tick) override { inner_->sleepUntil(tick); }
  uint32_t timeOfDay() override { return inner_->timeOfDay(); }
  void pump(platform::Machine& m, platform::PumpKind kind) override;
  void inputWaitBegins(platform::Machine& m) override { inner_->inputWaitBegins(m); }
  void setPointerCaptured(bool captured) override { inner_->setPointerCaptured(captured); }
  void programEnds(platform::Machine& m, int code) override { inner_->programEnds(m, code); }

 private:
  std::unique_ptr<platform::Host> inner_;
  double intervalMs_;
  double lastYieldMs_;
};

}  // namespace zx::host
