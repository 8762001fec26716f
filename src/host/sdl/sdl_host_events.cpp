// The window host's events: keys, pointer, buttons, controllers, and the window's own commands
// (fullscreen, the pointer's capture, the player's screenshots).
#include "host/sdl/sdl_window_host.h"

namespace zx::host {

using namespace sdl_window;

// Blocks for at most `waitMs` until a first event, then empties the queue without blocking.
// Steering comes once per call, after the last queued event, and also when no event came.
void SdlHost::handleEvents(platform::Machine& m, int waitMs) {
  SDL_Event e;
  // A timeout returns 0 and leaves `e` unfilled, so it is handled only on success.
  if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handleEvent(m, e);
  while (SDL_PollEvent(&e)) handleEvent(m, e);
  input_.steer(m, clock_.now());
}

// The pause in `pauseWhileInactive` calls this directly, without the steering step; the
// `windowChanged_` set here is what makes that loop present again.
void SdlHost::handleEvent(platform::Machine& m, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Only a request: the pause loop ends on it, and the program's own shutdown follows
      // elsewhere.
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
      // For an added device `which` is a device index; for a removed one it is the instance id, as
      // in the button and axis events.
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
        // Comes for resizes by the user and by the program alike, so a fullscreen switch passes
        // here too.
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
          // The input learns of the focus first, because `updateCapture` asks it whether the
          // pointer is wanted.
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
  // Auto-repeat is left out, so a held key is counted once.
  if (down && !e.repeat) timing_.key();
  const KeyModifiers mods{(e.keysym.mod & KMOD_ALT) != 0, (e.keysym.mod & KMOD_CTRL) != 0};
  // The input sees every press, repeat and release; what comes back is only the part the window
  // has to do.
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
      // The flag is read at the next present; without `windowChanged_` an unchanged screen would
      // not be sent again during a wait.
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
  // Buttons beyond these three are still passed on, as `Other`.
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
  // One entry and one SDL reference for each instance id; `closePad` gives both back.
  pads_.push_back({c, id});
}

void SdlHost::closePad(platform::Machine& m, SDL_JoystickID id) {
  const auto it =
      std::find_if(pads_.begin(), pads_.end(), [id](const OpenPad& p) { return p.id == id; });
  // Nothing to undo for a controller that never opened or is already closed.
  if (it == pads_.end()) return;
  // Closed before the erase, which invalidates `it`; `id` is a copy and still serves for
  // `padGone`.
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  input_.padGone(m, id);
}

void SdlHost::handlePadButton(platform::Machine& m, const SDL_ControllerButtonEvent& e) {
  // The cast below relies on both enums having the same numbering. SDL's last d-pad button is 14,
  // so the count is 15 and a button numbered 15 or higher is dropped.
  static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
                SDL_CONTROLLER_BUTTON_BACK == static_cast<int>(PadButton::Back) &&
                SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start) &&
                SDL_CONTROLLER_BUTTON_LEFTSHOULDER == static_cast<int>(PadButton::LeftShoulder) &&
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight) &&
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == kPadDigitalButtons);
  // An event still queued for a controller that has been closed is dropped here.
  if (e.button >= kPadDigitalButtons || !isOpen(e.which)) return;
  input_.padButton(m, e.which, static_cast<PadButton>(e.button), e.state == SDL_PRESSED);
}

void SdlHost::handlePadAxis(platform::Machine& m, const SDL_ControllerAxisEvent& e) {
  static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(PadAxis::LeftX) &&
                SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));
  if (e.axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT || !isOpen(e.which)) return;
  input_.padAxis(m, e.which, static_cast<PadAxis>(e.axis), e.value);
}

// Sets the flying state, not the capture itself: `updateCapture` then decides from the input's
// answer.
void SdlHost::setPointerCaptured(bool captured) {
  input_.setFlying(captured);
  updateCapture();
}

// Brings SDL's relative mouse mode in line with what the input wants. Calls without a change
// return early, so it can follow any event that might matter.
void SdlHost::updateCapture() {
  const bool should = input_.wantsPointer();
  if (should == captured_) return;
  // Tick 1 has passed, so the next `expireTitleNote` restores the title; 0 would mean no note and
  // leave the old title standing.
  if (should && titleNoteUntil_ != 0) titleNoteUntil_ = 1;  // "click to capture" is done
  captured_ = should;
  SDL_SetRelativeMouseMode(should ? SDL_TRUE : SDL_FALSE);
  // Motion from before the change belongs to the free pointer.
  SDL_FlushEvent(SDL_MOUSEMOTION);
  input_.pointerHeld(should);
}

// Needs `presenter_`, so `open` calls it only after `choosePresenter`.
void SdlHost::updateMotionScale() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  presenter_->outputSize(pw, ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Without a real size the previous scale stays, and the divisions below never see a zero.
  if (pw <= 0 || ph <= 0 || ww <= 0 || wh <= 0) return;
  const ViewRect r = placeScreen(platform::kScreenWidth, platform::kScreenHeight, pw, ph, shape());
  // The pointer reports motion in the window's own units (points on a HiDPI display).
  const double pointsPerPixelX = static_cast<double>(ww) / pw;
  const double pointsPerPixelY = static_cast<double>(wh) / ph;
  // Window points per game pixel. A 640 x 480 window with 1280 x 960 output pixels, filled by the
  // picture, has 0.5 points per pixel: 1280 * 0.5 / 320 = 2 across and 960 * 0.5 / 200 = 2.4 down.
  input_.setMotionScale(r.w * pointsPerPixelX / platform::kScreenWidth,
                        r.h * pointsPerPixelY / platform::kScreenHeight);
}

void SdlHost::rememberWindow() {
  windowed_.fullscreen = isFullscreen();
  // Position and size keep their last windowed values, so `programEnds` saves those and not the
  // fullscreen ones.
  if (windowed_.fullscreen || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
  // Kept as the position to ask for: the window manager puts the frame there.
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  int top = 0, left = 0, bottom = 0, right = 0;
  // SDL reports the place of the contents, inside the frame: contents at (101, 130) with a left
  // border of 1 and a top of 30 give (100, 100). If the borders are unknown the contents' place is
  // kept.
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    windowed_.x -= left;
    windowed_.y -= top;
  }
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void SdlHost::toggleFullscreen() {
  SDL_SetWindowFullscreen(window_,
                          isFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  windowChanged_ = true;
  // Measured at once, ahead of the size event, which measures again.
  updateMotionScale();
}

void SdlHost::takePlayerScreenshot(platform::Machine& m) {
  std::vector<std::string> written;
  std::string error;
  const auto folder = screenshotFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const bool ok = savePlayerScreenshot(
      m, folder, screenshotStem(), written, error,
      options_.filterScreenshots ? options_.filter : ScreenFilter::None, options_.filterStrength);
  // Printed whatever `ok` says, since some files may have been written before a failure.
  for (const std::string& path : written) std::printf("Screenshot: %s\n", path.c_str());
  std::fflush(stdout);
  if (!ok) std::fprintf(stderr, "zephraxon: screenshot not saved: %s\n", error.c_str());
  // Over the picture only the file's name: the whole path is in the title and on standard output.
  if (!written.empty()) {
    // A written file takes the note even if `ok` is false; the error is then on standard error
    // only.
    showTitleNote(
        "screenshot saved: " + written.front(),
        "screenshot saved: " + std::filesystem::path(written.front()).filename().string());
  } else if (!ok) {
    showTitleNote("screenshot not saved: " + error, "screenshot not saved: " + error);
  }
}

}  // namespace zx::host
