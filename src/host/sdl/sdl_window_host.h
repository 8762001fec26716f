// The window host's class, defined in three files: sdl_host.cpp (opening the window and the
// audio device, the end of the program), sdl_host_frames.cpp (the pumps, the frame clock, the
// present) and sdl_host_events.cpp (the window's events: keys, pointer, controllers, the window's
// own commands). Only they include it; the rest of the program knows makeSdlHost (sdl_host.h).
#pragma once

#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "host/input/host_input.h"
#include "host/key_table.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_present.h"
#include "host/sdl/x11_icons.h"
#include "host/window/display_presence.h"
#include "host/window/player_screenshots.h"
#include "host/window/present_stats.h"
#include "host/window/quiet_stderr.h"
#include "host/window/timing_log.h"
#include "host/window/view_geometry.h"
#include "host/window/window_fit.h"
#include "host/window/window_icon.h"
#include "host/window/window_picture.h"
#include "host/window/window_state.h"
#include "platform/machine.h"
#include "platform/real_clock.h"

namespace zx::host {

namespace sdl_window {
using platform::kIdlePresentTicks;
using platform::kPitHz;
using platform::PumpKind;

// While the program waits for typed input it polls in a loop: each pump sleeps on the window's
// events for up to this long, so a waiting program wakes only for its input (and a signal ends
// the wait within this time).
constexpr int kWaitEventMs = 250;
// A paused game looks at the window's events this often (and at the signals that end it).
constexpr int kPausedEventMs = 100;
// A note in the window's title and over the picture (a screenshot saved, the pointer released)
// shows this long.
constexpr uint64_t kTitleNoteTicks = kPitHz * 3;
constexpr const char* kTitle = "Zephraxon";
// The window's frame before the window manager has measured it.
constexpr WindowFrame kFrameGuess{4, 32, 4, 4};
static_assert(SDL_NUM_SCANCODES <= kHostKeyCount);
}  // namespace sdl_window

class SdlHost final : public SdlHostBase {
 public:
  SdlHost(const WindowOptions& options, std::string dataDir)
      : options_(options),
        dataDir_(std::move(dataDir)),
        input_({.windowCommands = true,
                .stick = StickRule::WhilePointerHeld,
                .mouseSensitivity = options.mouseSensitivity,
                .bindings = options.bindings}),
        progress_(options.progress) {
    timing_.start(options.timingLogPath);
  }
  ~SdlHost() override {
    presenter_.reset();
    for (const OpenPad& p : pads_) SDL_GameControllerClose(p.controller);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Opens the window and the audio device, in the steps below.
  bool open(std::string& error);

  uint64_t nowTicks() override { return clock_.now(); }
  void sleepUntil(uint64_t tick) override;
  uint32_t timeOfDay() override { return clock_.timeOfDay(); }
  void pump(platform::Machine& m, platform::PumpKind kind) override;
  void inputWaitBegins(platform::Machine& m) override { outputs.inputWaitBegins(m); }
  void setPointerCaptured(bool captured) override;
  void programEnds(platform::Machine& m, int code) override;

 private:
  // How the window is to open: where, how large, fullscreen or not.
  struct WindowPlan {
    bool haveArea = false;  // the display's usable area is known
    ScreenArea usable;
    bool useLast = false;  // as it was when the game last ended
    ViewRect lastRect;
    bool fullscreen = false;
    WindowPlacement placed;
  };
  // The steps of open().
  bool startVideo(std::string& error);
  WindowPlan planWindow();
  WindowPlacement placeFor(const WindowPlan& plan, WindowFrame frame) const;
  bool createWindow(const WindowPlan& plan, std::string& error);
  bool choosePresenter(std::string& error);
  // Once the window is shown the window manager has measured its frame: the window is fitted to
  // the display again with that frame.
  void fitMeasuredFrame(WindowPlan& plan);
  void startControllers();
  void startAudio();

  void start(platform::Machine& m);
  void setIcon();
  // Shows the screen; `always` false skips a picture identical to the one shown last.
  void present(platform::Machine& m, bool always);
  void paceFrame();
  // Sleeps until `tick`, noting how late it woke in the timing log (`pace`: the frame clock).
  void sleepLogged(uint64_t tick, bool pace);
  // While the window is in the background or minimised: the clock, the frames and the sound
  // stop until it is back (or the program is asked to end).
  void pauseWhileInactive(platform::Machine& m);
  bool inactive() const { return !input_.focused() || minimized_; }
  void handleEvents(platform::Machine& m, int waitMs);
  void handleEvent(platform::Machine& m, const SDL_Event& e);
  void handleKey(platform::Machine& m, const SDL_KeyboardEvent& e);
  void handleButton(platform::Machine& m, const SDL_MouseButtonEvent& e);
  void openPad(int deviceIndex);
  void closePad(platform::Machine& m, SDL_JoystickID id);
  void handlePadButton(platform::Machine& m, const SDL_ControllerButtonEvent& e);
  void handlePadAxis(platform::Machine& m, const SDL_ControllerAxisEvent& e);
  bool isOpen(SDL_JoystickID id) const {
    return std::any_of(pads_.begin(), pads_.end(), [id](const OpenPad& p) { return p.id == id; });
  }
  // Captures or releases the pointer as the input rules now want it.
  void updateCapture();
  void updateMotionScale();
  void toggleFullscreen();
  // Whether the window is fullscreen now (on the desktop's own mode).
  bool isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // Notes the window's size and place while it is not fullscreen.
  void rememberWindow();
  void takePlayerScreenshot(platform::Machine& m);
  // Shows `note` after the game's name in the window's title for a moment, and `shown` (the
  // same, or shorter) over the presented picture, never in the game's screen.
  void showTitleNote(const std::string& note, const std::string& shown);
  void expireTitleNote();
  ViewShape shape() const { return {options_.aspect43, options_.integerScaling}; }

  WindowOptions options_;
  std::string dataDir_;  // the game's data directory (empty: where the program started)
  platform::RealClock clock_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  SdlAudio audio_;
  HostInput input_;        // keys, pointer, buttons, controllers: the events go there
  bool hitBoxes_ = false;  // F9: the boxes the game tests drawn over the picture
  bool progress_ = false;  // F3: the flight's progress, in a bar or over the picture's corner
  PresentStats stats_;
  TimingLog timing_;

  WindowPicture picture_;      // the screen as shown last, and the window's marks over it
  bool windowChanged_ = true;  // the window needs a picture even if the screen is unchanged
  uint64_t lastPresent_ = 0;

  bool started_ = false;
  uint64_t frameStart_ = 0;

  bool minimized_ = false;
  bool captured_ = false;  // the capture as last applied to the window

  struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
  };
  std::vector<OpenPad> pads_;    // the controllers plugged in
  uint64_t titleNoteUntil_ = 0;  // 0: the plain title
  std::string pictureNote_;      // the note over the picture while titleNoteUntil_ is set
  std::string statePath_;        // where the window is remembered
  bool rememberWindow_ = true;   // false: what is there is not a file to write over
  WindowState windowed_;  // its last size and place out of fullscreen, and whether it is full
};

}  // namespace zx::host
