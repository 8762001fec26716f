// The window host: events in, pictures and sound out, frames paced on the real clock.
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

namespace {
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
using platform::kIdlePresentTicks;
// The window's frame before the window manager has measured it.
constexpr WindowFrame kFrameGuess{4, 32, 4, 4};
static_assert(SDL_NUM_SCANCODES <= kHostKeyCount);

PresentPath presentFromEnvironment(PresentPath configured) {
  const char* env = std::getenv("ZEPHRAXON_PRESENT");
  if (!env) return configured;
  const std::string_view v(env);
  if (v == "renderer") return PresentPath::Renderer;
  if (v == "surface") return PresentPath::Surface;
  return configured;
}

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
  void pump(platform::Machine& m, PumpKind kind) override;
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

bool SdlHost::open(std::string& error) {
  if (!startVideo(error)) return false;
  WindowPlan plan = planWindow();
  if (!createWindow(plan, error) || !choosePresenter(error)) return false;
  SDL_StopTextInput();
  SDL_ShowWindow(window_);
  if (plan.haveArea && !plan.fullscreen) fitMeasuredFrame(plan);
  updateMotionScale();
  startControllers();
  startAudio();
  return true;
}

bool SdlHost::startVideo(std::string& error) {
  if (!hasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                  std::getenv("SDL_VIDEODRIVER"))) {
    error = unreachableDisplay(nullptr, nullptr);
    return false;
  }
  // The window's class (X11) and application id (Wayland) are the desktop id, unless the user
  // set them.
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles its own signals
  SDL_SetHint(SDL_HINT_APP_NAME, "Zephraxon");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // a click into the window counts
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  // A display that is set but cannot be reached makes SDL fall back to a driver that shows
  // nothing: that is no display either.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverShowsWindow(driver ? driver : "", std::getenv("SDL_VIDEODRIVER"))) {
    error = unreachableDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    return false;
  }
  return true;
}

SdlHost::WindowPlan SdlHost::planWindow() {
  WindowPlan plan;
  // The window fits the usable area of the display it opens on, frame included: the frame is
  // guessed now and measured once the window is shown.
  SDL_Rect bounds{};
  plan.haveArea = SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
  plan.usable = {bounds.x, bounds.y, bounds.w, bounds.h};
  // The window as it was when the game last ended, unless the command line says how to open it.
  statePath_ = windowStatePath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  WindowState last;
  if (!options_.placementGiven) {
    std::string problem;
    if (const std::optional<WindowState> loaded = loadWindowState(statePath_, problem)) {
      last = *loaded;
      plan.useLast = true;
    } else if (!problem.empty()) {
      std::fprintf(stderr, "zephraxon: the remembered window state %s is ignored: %s\n",
                   statePath_.c_str(), problem.c_str());
      // What is not a regular file (a FIFO, a device) is left as it is, and not written either.
      struct stat st {};
      if (::stat(statePath_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) rememberWindow_ = false;
    }
  }
  plan.fullscreen = plan.useLast ? last.fullscreen : options_.fullscreen;
  plan.lastRect = {last.x, last.y, last.w, last.h};
  plan.placed = {options_.scale, {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0}};
  windowSizeFor(options_.scale, shape(), plan.placed.rect.w, plan.placed.rect.h);
  if (plan.useLast) plan.placed.rect = plan.lastRect;
  if (plan.haveArea) plan.placed = placeFor(plan, kFrameGuess);
  const ViewRect& r = plan.placed.rect;
  windowed_ = {r.x, r.y, r.w, r.h, plan.fullscreen};
  return plan;
}

WindowPlacement SdlHost::placeFor(const WindowPlan& plan, WindowFrame frame) const {
  if (plan.useLast) return placeRemembered(options_.scale, plan.lastRect, plan.usable, frame);
  return fitWindow(options_.scale, shape(), plan.usable, frame, options_.scaleChosen);
}

bool SdlHost::createWindow(const WindowPlan& plan, std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (plan.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const ViewRect& r = plan.placed.rect;
  window_ = SDL_CreateWindow(kTitle, r.x, r.y, r.w, r.h, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  int minW = 0, minH = 0;
  minimumWindowSize(shape(), minW, minH);
  SDL_SetWindowMinimumSize(window_, minW, minH);
  setIcon();
  return true;
}

bool SdlHost::choosePresenter(std::string& error) {
  // The renderer when it has a graphics processor behind it; else the window surface, which
  // costs a tenth of a software-rendered OpenGL present.
  const PresentPath path = presentFromEnvironment(options_.present);
  std::string why;
  if (path == PresentPath::Renderer || (path == PresentPath::Auto && rendererIsAccelerated(why))) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const bool vsync = options_.fps > 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 &&
                       mode.refresh_rate >= static_cast<int>(options_.fps);
    presenter_ = makeRendererPresenter(window_, vsync, false, why);
  }
  if (!presenter_) presenter_ = makeSurfacePresenter(window_);
  if (!presenter_) {
    error = SDL_GetError();
    return false;
  }
  presenter_->setFilter(options_.filter, options_.filterStrength);
  stats_.setPath(presenter_->name());
  return true;
}

void SdlHost::fitMeasuredFrame(WindowPlan& plan) {
  WindowFrame frame = kFrameGuess;
  // No frame at all means the window manager has not said yet: the guess stands.
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
          0 ||
      (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0))
    frame = kFrameGuess;
  const WindowPlacement measured = placeFor(plan, frame);
  if (measured.rect.w != plan.placed.rect.w || measured.rect.h != plan.placed.rect.h)
    SDL_SetWindowSize(window_, measured.rect.w, measured.rect.h);
  if (measured.rect.x != plan.placed.rect.x || measured.rect.y != plan.placed.rect.y)
    SDL_SetWindowPosition(window_, measured.rect.x, measured.rect.y);
  plan.placed = measured;
  if (plan.placed.lowered)
    std::fprintf(stderr,
                 "zephraxon: a window of scale %d does not fit the screen (%d x %d usable); "
                 "scale %d instead\n",
                 options_.scale, plan.usable.w, plan.usable.h, plan.placed.scale);
  windowed_.x = plan.placed.rect.x, windowed_.y = plan.placed.rect.y;
  windowed_.w = plan.placed.rect.w, windowed_.h = plan.placed.rect.h;
}

void SdlHost::startControllers() {
  // Controllers plugged in now arrive as device-added events, like those plugged in later.
  // Without the subsystem the game just has no gamepad.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "zephraxon: no game controller support (%s)\n", SDL_GetError());
}

void SdlHost::startAudio() {
  std::string why;
  bool audioOpen = false;
  {
    const QuietStderr quiet;  // only the game's own line about the sound device
    audioOpen =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio_.open(options_.audioBufferFrames, why);
    if (!audioOpen && why.empty()) why = SDL_GetError();
  }
  if (!audioOpen) {
    std::fprintf(stderr, "zephraxon: no audio device (%s); playing on without sound\n",
                 why.c_str());
  } else {
    outputs.wavFedByHost = true;
  }
}

void SdlHost::setIcon() {
  std::optional<platform::PngImage> icon =
      loadWindowIcon(windowIconCandidates(dataDir_, ZX_INSTALL_DATADIR, ZX_ICONS_FROM_DATADIR));
  if (!icon) return;  // the window manager's own icon then
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  // SDL gives the window system the one size; on X11 the window gets them all.
  setX11WindowIcons(
      window_, iconListOf(loadWindowIcons(dataDir_, ZX_INSTALL_DATADIR, ZX_ICONS_FROM_DATADIR)));
}

void SdlHost::start(platform::Machine& m) {
  started_ = true;
  audio_.start(m.speakerTimeline(), clock_, options_.volume, outputs.wavOpen());
  frameStart_ = clock_.now();
}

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

void SdlHost::handleEvents(platform::Machine& m, int waitMs) {
  SDL_Event e;
  if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handleEvent(m, e);
  while (SDL_PollEvent(&e)) handleEvent(m, e);
  input_.steer(m, clock_.now());
}

void SdlHost::handleEvent(platform::Machine& m, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      m.requestClose();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(m, e.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handleButton(m, e.button);
      break;
    case SDL_MOUSEMOTION:
      input_.motion(m, e.motion.xrel, e.motion.yrel);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(m, e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      handlePadButton(m, e.cbutton);
      break;
    case SDL_CONTROLLERAXISMOTION:
      handlePadAxis(m, e.caxis);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateMotionScale();
          windowChanged_ = true;
          rememberWindow();
          break;
        case SDL_WINDOWEVENT_MOVED:
          rememberWindow();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          windowChanged_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.setFocused(m, false);
          updateCapture();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input_.setFocused(m, true);
          updateCapture();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimized_ = false;
          windowChanged_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlHost::handleKey(platform::Machine& m, const SDL_KeyboardEvent& e) {
  const bool down = e.type == SDL_KEYDOWN;
  if (down && !e.repeat) timing_.key();
  const KeyModifiers mods{(e.keysym.mod & KMOD_ALT) != 0, (e.keysym.mod & KMOD_CTRL) != 0};
  switch (input_.key(m, e.keysym.scancode, down, mods, e.repeat != 0)) {
    case HostAction::ToggleFullscreen:
      toggleFullscreen();
      break;
    case HostAction::ReleasePointer:
      updateCapture();
      if (input_.flying())
        showTitleNote("pointer released: click to capture", "pointer released: click to capture");
      break;
    case HostAction::Screenshot:
      takePlayerScreenshot(m);
      break;
    case HostAction::ToggleHitBoxes:
      hitBoxes_ = !hitBoxes_;
      windowChanged_ = true;
      break;
    case HostAction::ToggleProgress:
      progress_ = !progress_;
      windowChanged_ = true;
      break;
    case HostAction::QuickSave:  // asked of the machine already, done at the end of the frame
      showTitleNote("flight saved", "flight saved");
      break;
    case HostAction::QuickLoad:
      showTitleNote("saved flight loaded", "saved flight loaded");
      break;
    case HostAction::None:
      break;
  }
}

void SdlHost::handleButton(platform::Machine& m, const SDL_MouseButtonEvent& e) {
  MouseButton which = MouseButton::Other;
  if (e.button == SDL_BUTTON_LEFT) which = MouseButton::Left;
  if (e.button == SDL_BUTTON_MIDDLE) which = MouseButton::Middle;
  if (e.button == SDL_BUTTON_RIGHT) which = MouseButton::Right;
  input_.mouseButton(m, which, e.type == SDL_MOUSEBUTTONDOWN);
  updateCapture();  // a click while flying with the pointer free captures it again
}

void SdlHost::openPad(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  for (const OpenPad& p : pads_) {
    if (p.id == id) {  // already open: SDL counted a second reference
      SDL_GameControllerClose(c);
      return;
    }
  }
  pads_.push_back({c, id});
}

void SdlHost::closePad(platform::Machine& m, SDL_JoystickID id) {
  const auto it =
      std::find_if(pads_.begin(), pads_.end(), [id](const OpenPad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  input_.padGone(m, id);
}

void SdlHost::handlePadButton(platform::Machine& m, const SDL_ControllerButtonEvent& e) {
  static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
                SDL_CONTROLLER_BUTTON_BACK == static_cast<int>(PadButton::Back) &&
                SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start) &&
                SDL_CONTROLLER_BUTTON_LEFTSHOULDER == static_cast<int>(PadButton::LeftShoulder) &&
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight) &&
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == kPadDigitalButtons);
  if (e.button >= kPadDigitalButtons || !isOpen(e.which)) return;
  input_.padButton(m, e.which, static_cast<PadButton>(e.button), e.state == SDL_PRESSED);
}

void SdlHost::handlePadAxis(platform::Machine& m, const SDL_ControllerAxisEvent& e) {
  static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(PadAxis::LeftX) &&
                SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));
  if (e.axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT || !isOpen(e.which)) return;
  input_.padAxis(m, e.which, static_cast<PadAxis>(e.axis), e.value);
}

void SdlHost::setPointerCaptured(bool captured) {
  input_.setFlying(captured);
  updateCapture();
}

void SdlHost::updateCapture() {
  const bool should = input_.wantsPointer();
  if (should == captured_) return;
  if (should && titleNoteUntil_ != 0) titleNoteUntil_ = 1;  // "click to capture" is done
  captured_ = should;
  SDL_SetRelativeMouseMode(should ? SDL_TRUE : SDL_FALSE);
  // Motion from before the change belongs to the free pointer.
  SDL_FlushEvent(SDL_MOUSEMOTION);
  input_.pointerHeld(should);
}

void SdlHost::updateMotionScale() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  presenter_->outputSize(pw, ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (pw <= 0 || ph <= 0 || ww <= 0 || wh <= 0) return;
  const ViewRect r = placeScreen(platform::kScreenWidth, platform::kScreenHeight, pw, ph, shape());
  // The pointer reports motion in the window's own units (points on a HiDPI display).
  const double pointsPerPixelX = static_cast<double>(ww) / pw;
  const double pointsPerPixelY = static_cast<double>(wh) / ph;
  input_.setMotionScale(r.w * pointsPerPixelX / platform::kScreenWidth,
                        r.h * pointsPerPixelY / platform::kScreenHeight);
}

void SdlHost::rememberWindow() {
  windowed_.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                         SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (windowed_.fullscreen || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
  // Kept as the position to ask for: the window manager puts the frame there.
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    windowed_.x -= left;
    windowed_.y -= top;
  }
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void SdlHost::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                    SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  windowChanged_ = true;
  updateMotionScale();
}

void SdlHost::takePlayerScreenshot(platform::Machine& m) {
  std::vector<std::string> written;
  std::string error;
  const auto folder = screenshotFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const bool ok = savePlayerScreenshot(
      m, folder, screenshotStem(), written, error,
      options_.filterScreenshots ? options_.filter : ScreenFilter::None, options_.filterStrength);
  for (const std::string& path : written) std::printf("Screenshot: %s\n", path.c_str());
  std::fflush(stdout);
  if (!ok) std::fprintf(stderr, "zephraxon: screenshot not saved: %s\n", error.c_str());
  // Over the picture only the file's name: the whole path is in the title and on standard output.
  if (!written.empty()) {
    showTitleNote(
        "screenshot saved: " + written.front(),
        "screenshot saved: " + std::filesystem::path(written.front()).filename().string());
  } else if (!ok) {
    showTitleNote("screenshot not saved: " + error, "screenshot not saved: " + error);
  }
}

void SdlHost::programEnds(platform::Machine& m, int /*code*/) {
  // The sound already made plays to its end (the bell of a stop is 120 ms long), for at most
  // half a second, before the device closes.
  if (audio_.isOpen()) {
    const uint64_t now = clock_.now();
    const uint64_t quietAt =
        m.speakerTimeline().soundsUntil(platform::SpeakerRenderer::kBellTicks) +
        audio_.latencyTicks();
    const uint64_t until = std::min(quietAt, now + kPitHz / 2);
    if (until > now) clock_.sleepUntil(until);
  }
  if (outputs.wavFedByHost) {
    audio_.finish(outputs, clock_.now());
  } else {
    outputs.pumpWav(m);
  }
  outputs.programEnds(m);
  stats_.report();
  timing_.write();
  // Remembered for the next run (not a setting: the settings file stays the player's).
  windowed_.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                         SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string error;
  if (rememberWindow_ && windowed_.w > 0 && windowed_.h > 0 &&
      !saveWindowState(statePath_, windowed_, error))
    std::fprintf(stderr, "zephraxon: the window's size and place are not remembered: %s\n",
                 error.c_str());
}

}  // namespace

std::unique_ptr<SdlHostBase> makeSdlHost(const WindowOptions& options, const std::string& dataDir,
                                         std::string& error) {
  auto host = std::make_unique<SdlHost>(options, dataDir);
  if (!host->open(error)) return nullptr;
  return host;
}

}  // namespace zx::host
