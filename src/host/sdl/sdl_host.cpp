// The window host: events in, pictures and sound out, frames paced on the real clock.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "host/hit_box_view.h"
#include "host/key_bindings.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/key_map.h"
#include "host/sdl/player_screenshots.h"
#include "host/sdl/present_stats.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_present.h"
#include "host/sdl/view_geometry.h"
#include "platform/machine.h"
#include "platform/real_clock.h"
#include "platform/screen_render.h"

namespace zx::host {

namespace {
using platform::kClockTicksPerSecond;
using platform::PumpKind;

// While the program waits for typed input it polls in a loop: each pump blocks on the window's
// events for up to this long, so the loop doesn't keep a core busy.
constexpr int kWaitEventMs = 10;
// Pictures shown during waits and timed pauses, at most this many a second.
constexpr uint64_t kIdlePresentTicks = kClockTicksPerSecond / 60;
// The stick steers for at most this long per pump, so a stall (a window being dragged) doesn't
// fling the helicopter across the screen.
constexpr uint64_t kMaxSteerTicks = kClockTicksPerSecond / 10;

constexpr uint16_t kLeftBit = 1;
constexpr uint16_t kRightBit = 2;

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
  explicit SdlHost(const SdlOptions& options) : options_(options), bindings_(options.bindings) {}
  ~SdlHost() override {
    presenter_.reset();
    for (OpenPad& p : pads_) SDL_GameControllerClose(p.controller);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open(std::string& error);

  uint64_t nowTicks() override { return clock_.now(); }
  void sleepUntil(uint64_t tick) override { clock_.sleepUntil(tick); }
  uint32_t timeOfDay() override { return clock_.timeOfDay(); }
  void pump(platform::Machine& m, PumpKind kind) override;
  void inputWaitBegins(platform::Machine& m) override { outputs.inputWaitBegins(m); }
  void setPointerCaptured(bool captured) override;
  void programEnds(platform::Machine& m, int code) override;

 private:
  void start(platform::Machine& m);
  // Shows the screen; `always` false skips a picture identical to the one shown last.
  void present(platform::Machine& m, bool always);
  void paceFrame();
  void handleEvents(platform::Machine& m, int waitMs);
  void handleEvent(platform::Machine& m, const SDL_Event& e);
  void handleKey(platform::Machine& m, const SDL_KeyboardEvent& e);
  void handleButton(platform::Machine& m, const SDL_MouseButtonEvent& e);
  void openPad(int deviceIndex);
  void closePad(platform::Machine& m, SDL_JoystickID id);
  void handlePadButton(platform::Machine& m, const SDL_ControllerButtonEvent& e);
  void handlePadAxis(platform::Machine& m, const SDL_ControllerAxisEvent& e);
  void deliverPadKeys(platform::Machine& m);
  void steerWithPads(platform::Machine& m);
  // The mouse driver's buttons: the mouse's and every controller's, together.
  void updateButtons(platform::Machine& m);
  void updateCapture();
  void updateMotionScale();
  void toggleFullscreen();
  void takePlayerScreenshot(platform::Machine& m);
  ViewShape shape() const { return {options_.aspect43, options_.integerScaling}; }

  SdlOptions options_;
  platform::RealClock clock_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  SdlAudio audio_;
  ScancodeKeyMap keys_;
  KeyBindingTable bindings_;  // the player's keys, looked at before the key map
  bool hitBoxes_ = false;     // F9: the boxes the game tests drawn over the picture
  PointerMotion motion_;
  PresentStats stats_;

  // What was shown last, to leave out presents that would show the same again.
  std::array<uint32_t, 256> colours_{};
  std::array<uint32_t, 256> shownColours_{};
  std::vector<uint8_t> shownVideo_ = std::vector<uint8_t>(platform::kVisibleBytes);
  enum class Shown { Unknown, Graphics, Text };
  Shown shown_ = Shown::Unknown;
  std::vector<uint32_t> text_ =
      std::vector<uint32_t>(platform::kTextPixelWidth * platform::kTextPixelHeight);
  std::vector<uint32_t> shownText_;
  std::vector<uint32_t> withBoxes_;  // the screen with the hit-box view drawn over it
  bool windowChanged_ = true;        // the window needs a picture even if the screen is unchanged
  uint64_t lastPresent_ = 0;

  bool started_ = false;
  uint64_t frameStart_ = 0;

  bool wantCaptured_ = false;  // the program is flying
  bool userReleased_ = false;  // Ctrl+F10 or a focus loss; a click captures again
  bool focused_ = true;
  bool captured_ = false;
  uint16_t held_ = 0;     // SDL button masks held
  uint16_t ignored_ = 0;  // buttons whose press captured the pointer: not the game's
  std::bitset<ScancodeKeyMap::kScancodes> keptKeys_;  // presses the host kept for itself
  uint16_t mouseBits_ = 0;                            // the game's button bits from the mouse

  struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    Gamepad pad;
  };
  std::vector<OpenPad> pads_;  // the controllers plugged in
  std::vector<PadKeyEvent> padKeys_;
  uint64_t lastSteer_ = 0;
};

bool SdlHost::open(std::string& error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles its own signals
  SDL_SetHint(SDL_HINT_APP_NAME, "Zephraxon");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // a click into the window counts
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  int w = 0, h = 0;
  windowSizeForScale(options_.scale, options_.aspect43, w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow("Zephraxon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, options_.aspect43 ? 240 : 200);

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
  presenter_->setFilter(options_.filter);
  stats_.setPath(presenter_->name());
  SDL_StopTextInput();
  SDL_ShowWindow(window_);
  updateMotionScale();

  // Controllers plugged in now arrive as device-added events, like those plugged in later.
  // Without the subsystem the game just has no gamepad.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "zephraxon: no game controller support (%s)\n", SDL_GetError());

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !audio_.open(options_.audioBufferFrames, why)) {
    if (why.empty()) why = SDL_GetError();
    std::fprintf(stderr, "zephraxon: no audio device (%s); playing on without sound\n",
                 why.c_str());
  } else {
    outputs.wavFedByHost = true;
  }
  return true;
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
    case PumpKind::Retrace:
      present(m, false);
      handleEvents(m, 0);
      break;
    case PumpKind::Wait:
    case PumpKind::Delay:
      if (clock_.now() - lastPresent_ >= kIdlePresentTicks) present(m, false);
      handleEvents(m, kind == PumpKind::Wait ? kWaitEventMs : 0);
      break;
    case PumpKind::Poll:
      handleEvents(m, 0);
      break;
  }
  if (outputs.wavFedByHost) {
    audio_.drainWav(outputs);
  } else {
    outputs.pumpWav(m);
  }
}

void SdlHost::paceFrame() {
  if (options_.fps == 0) return;
  const uint64_t now = clock_.now();
  frameStart_ = platform::nextFrameStart(frameStart_, now, options_.fps, kClockTicksPerSecond);
  if (frameStart_ > now) clock_.sleepUntil(frameStart_);  // on time: the cadence stays exact
}

void SdlHost::present(platform::Machine& m, bool always) {
  PresentStats::Sample sample = stats_.begin();
  const bool graphics = m.graph().inGraphicsMode();
  ScreenPicture picture;
  if (graphics) {
    // Straight from video memory through the DAC's colours.
    for (size_t n = 0; n < colours_.size(); ++n)
      colours_[n] = m.dac().rgb888(static_cast<uint8_t>(n));
    const uint8_t* bytes = m.video().bytes.data();
    picture = {platform::kScreenWidth, platform::kScreenHeight, nullptr, bytes, colours_.data()};
    if (always) {
      // A frame of the game loop is new every time: shown as it is, nothing kept to compare.
      shown_ = Shown::Unknown;
    } else {
      const bool same = shown_ == Shown::Graphics && colours_ == shownColours_ &&
                        std::equal(bytes, bytes + platform::kVisibleBytes, shownVideo_.begin());
      if (same && !windowChanged_) return;
      if (!same) {
        std::copy(bytes, bytes + platform::kVisibleBytes, shownVideo_.begin());
        shownColours_ = colours_;
        shown_ = Shown::Graphics;
      }
    }
  } else {
    platform::renderText(
        m.text(), std::span<uint32_t, platform::kTextPixelWidth * platform::kTextPixelHeight>(
                      text_.data(), text_.size()));
    const bool same = shown_ == Shown::Text && text_ == shownText_;
    picture = {platform::kTextPixelWidth, platform::kTextPixelHeight, text_.data(), nullptr,
               nullptr};
    if (!always && same && !windowChanged_) return;
    if (!same) {
      shownText_ = text_;
      shown_ = Shown::Text;
    }
  }
  if (graphics && hitBoxes_ && m.hitBoxes().valid) {
    // Over a copy of the picture only: video memory stays as the game left it.
    withBoxes_.resize(platform::kVisibleBytes);
    for (size_t n = 0; n < withBoxes_.size(); ++n) withBoxes_[n] = colours_[picture.indices[n]];
    drawHitBoxes(m.hitBoxes(), withBoxes_.data(), picture.w, picture.h);
    picture = {picture.w, picture.h, withBoxes_.data(), nullptr, nullptr};
  }
  presenter_->present(picture, shape());
  windowChanged_ = false;
  lastPresent_ = clock_.now();
  stats_.end(sample, graphics);
}

void SdlHost::handleEvents(platform::Machine& m, int waitMs) {
  SDL_Event e;
  if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handleEvent(m, e);
  while (SDL_PollEvent(&e)) handleEvent(m, e);
  steerWithPads(m);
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
      if (captured_) {
        int32_t dx = 0, dy = 0;
        motion_.convert(e.motion.xrel, e.motion.yrel, dx, dy);
        if (dx != 0 || dy != 0) m.mouse().move(dx, dy);
      }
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
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          windowChanged_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          userReleased_ = true;
          updateCapture();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          updateCapture();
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
  const int sc = e.keysym.scancode;
  const bool down = e.type == SDL_KEYDOWN;
  if (sc < 0 || sc >= ScancodeKeyMap::kScancodes) return;
  if (!down && keptKeys_.test(static_cast<size_t>(sc))) {
    keptKeys_.reset(static_cast<size_t>(sc));
    return;
  }
  if (down) {
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    const bool kept = (alt && enter) || (ctrl && sc == SDL_SCANCODE_F10) ||
                      sc == SDL_SCANCODE_F12 || sc == SDL_SCANCODE_F9;
    if (kept) {
      keptKeys_.set(static_cast<size_t>(sc));
      if (e.repeat) return;
      if (enter) {
        toggleFullscreen();
      } else if (sc == SDL_SCANCODE_F10) {
        userReleased_ = true;
        updateCapture();
      } else if (sc == SDL_SCANCODE_F9) {
        hitBoxes_ = !hitBoxes_;
        windowChanged_ = true;
      } else {
        takePlayerScreenshot(m);
      }
      return;
    }
  }
  const platform::PcKey* key = bindings_.find(sc);
  if (!key) key = keys_.find(sc);
  if (key) m.keyboard().keyEvent(*key, down);
}

void SdlHost::handleButton(platform::Machine& m, const SDL_MouseButtonEvent& e) {
  const uint16_t mask = static_cast<uint16_t>(SDL_BUTTON(e.button));
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    if (wantCaptured_ && !captured_) {
      // The click that captures the pointer again is not a press of the game's.
      userReleased_ = false;
      focused_ = true;
      updateCapture();
      ignored_ = static_cast<uint16_t>(ignored_ | mask);
    }
    held_ = static_cast<uint16_t>(held_ | mask);
  } else {
    held_ = static_cast<uint16_t>(held_ & ~mask);
    ignored_ = static_cast<uint16_t>(ignored_ & ~mask);
  }
  const uint16_t down = static_cast<uint16_t>(held_ & ~ignored_);
  uint16_t bits = 0;
  if (down & SDL_BUTTON_LMASK) bits |= kLeftBit;
  if (down & SDL_BUTTON_RMASK) bits |= kRightBit;
  if (down & SDL_BUTTON_MMASK) bits |= kLeftBit | kRightBit;  // the middle button is both
  mouseBits_ = bits;
  updateButtons(m);
}

void SdlHost::updateButtons(platform::Machine& m) {
  uint16_t bits = mouseBits_;
  for (const OpenPad& p : pads_) bits = static_cast<uint16_t>(bits | p.pad.mouseButtons());
  m.mouse().setButtons(bits);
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
  pads_.push_back({c, id, Gamepad{}});
}

void SdlHost::closePad(platform::Machine& m, SDL_JoystickID id) {
  const auto it =
      std::find_if(pads_.begin(), pads_.end(), [id](const OpenPad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  // Whatever it held is let go, so no key or button stays down.
  it->pad.releaseAll(padKeys_);
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  deliverPadKeys(m);
  updateButtons(m);
}

void SdlHost::handlePadButton(platform::Machine& m, const SDL_ControllerButtonEvent& e) {
  static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
                SDL_CONTROLLER_BUTTON_BACK == static_cast<int>(PadButton::Back) &&
                SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start) &&
                SDL_CONTROLLER_BUTTON_LEFTSHOULDER == static_cast<int>(PadButton::LeftShoulder) &&
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight) &&
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == kPadDigitalButtons);
  if (e.button >= kPadDigitalButtons) return;
  for (OpenPad& p : pads_) {
    if (p.id != e.which) continue;
    p.pad.button(static_cast<PadButton>(e.button), e.state == SDL_PRESSED, m.waitingForInput(),
                 padKeys_);
  }
  deliverPadKeys(m);
  updateButtons(m);
}

void SdlHost::handlePadAxis(platform::Machine& m, const SDL_ControllerAxisEvent& e) {
  static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(PadAxis::LeftX) &&
                SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));
  if (e.axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  for (OpenPad& p : pads_) {
    if (p.id != e.which) continue;
    p.pad.axis(static_cast<PadAxis>(e.axis), e.value, m.waitingForInput(), padKeys_);
  }
  deliverPadKeys(m);
  updateButtons(m);
}

void SdlHost::deliverPadKeys(platform::Machine& m) {
  for (const PadKeyEvent& k : padKeys_) m.keyboard().keyEvent(*k.key, k.pressed);
  padKeys_.clear();
}

void SdlHost::steerWithPads(platform::Machine& m) {
  const uint64_t now = clock_.now();
  const uint64_t elapsed = std::min(now - lastSteer_, kMaxSteerTicks);
  lastSteer_ = now;
  // The stick steers like the mouse: only while the pointer is captured.
  if (!captured_) return;
  for (OpenPad& p : pads_) {
    int32_t dx = 0, dy = 0;
    p.pad.steer(elapsed, dx, dy);
    if (dx != 0 || dy != 0) m.mouse().move(dx, dy);
  }
}

void SdlHost::setPointerCaptured(bool captured) {
  wantCaptured_ = captured;
  // A new flight captures the pointer unless the window is in the background.
  if (captured) userReleased_ = !focused_;
  updateCapture();
}

void SdlHost::updateCapture() {
  const bool should = wantCaptured_ && focused_ && !userReleased_;
  if (should == captured_) return;
  captured_ = should;
  SDL_SetRelativeMouseMode(should ? SDL_TRUE : SDL_FALSE);
  // Motion from before the change belongs to the free pointer.
  SDL_FlushEvent(SDL_MOUSEMOTION);
  motion_.reset();
  for (OpenPad& p : pads_) p.pad.stopSteering();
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
  motion_.setScale(r.w * pointsPerPixelX / platform::kScreenWidth,
                   r.h * pointsPerPixelY / platform::kScreenHeight, options_.mouseSensitivity);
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
  const bool ok =
      savePlayerScreenshot(m, folder, screenshotStem(), written, error,
                           options_.filterScreenshots ? options_.filter : ScreenFilter::None);
  for (const std::string& path : written) std::printf("Screenshot: %s\n", path.c_str());
  std::fflush(stdout);
  if (!ok) std::fprintf(stderr, "zephraxon: screenshot not saved: %s\n", error.c_str());
}

void SdlHost::programEnds(platform::Machine& m, int /*code*/) {
  if (outputs.wavFedByHost) {
    audio_.finish(outputs, clock_.now());
  } else {
    outputs.pumpWav(m);
  }
  outputs.programEnds(m);
  stats_.report();
}

}  // namespace

std::unique_ptr<SdlHostBase> makeSdlHost(const SdlOptions& options, std::string& error) {
  auto host = std::make_unique<SdlHost>(options);
  if (!host->open(error)) return nullptr;
  return host;
}

}  // namespace zx::host
