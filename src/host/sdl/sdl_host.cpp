// The window host: opening the window and the audio device, and the end of the program.
#include "host/sdl/sdl_window_host.h"

namespace zx::host {

using namespace sdl_window;

namespace {

PresentPath presentFromEnvironment(PresentPath configured) {
  const char* env = std::getenv("ZEPHRAXON_PRESENT");
  if (!env) return configured;
  const std::string_view v(env);
  if (v == "renderer") return PresentPath::Renderer;
  if (v == "surface") return PresentPath::Surface;
  return configured;
}

}  // namespace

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
  windowed_.fullscreen = isFullscreen();
  std::string error;
  if (rememberWindow_ && windowed_.w > 0 && windowed_.h > 0 &&
      !saveWindowState(statePath_, windowed_, error))
    std::fprintf(stderr, "zephraxon: the window's size and place are not remembered: %s\n",
                 error.c_str());
}

std::unique_ptr<SdlHostBase> makeSdlHost(const WindowOptions& options, const std::string& dataDir,
                                         std::string& error) {
  auto host = std::make_unique<SdlHost>(options, dataDir);
  if (!host->open(error)) return nullptr;
  return host;
}

}  // namespace zx::host
