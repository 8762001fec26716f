// The web host: the page's events in, the canvas and Web Audio out, frames paced on the browser's
// clock. Every pump hands control to the browser at least once every few milliseconds.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "host/input/host_input.h"
#include "host/key_table.h"
#include "host/rewind_marker.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "platform/flight_progress.h"
#include "platform/machine.h"
#include "platform/real_clock.h"
#include "platform/screen_render.h"
#include "platform/speaker_renderer.h"

namespace zx::host {

namespace {
using platform::kPitHz;
using platform::PumpKind;
using platform::SpeakerRenderer;

// While the program waits for typed input each pump gives the browser this long while the
// speaker may still be heard; once it is quiet a wait sleeps until an event (or this long).
constexpr uint32_t kWaitSleepMs = 10;
constexpr uint32_t kQuietWaitMs = 1000;
// The sound made after the speaker's last change that a quiet wait still feeds (its band-limited
// tail, the audio lead), in timer ticks.
constexpr uint64_t kQuietAfterTicks = kPitHz / 5;
// A paused game looks at the page's events this often at least.
constexpr uint32_t kPausedWaitMs = 1000;
// The longest the program runs without handing control to the browser.
constexpr double kYieldIntervalMs = 8.0;
// The longest single sleep: the sound is made between two of them.
constexpr uint32_t kSleepSliceMs = 10;
using platform::kIdlePresentTicks;
// The most sound made in one go (after the tab was in the background, say).
constexpr uint64_t kMaxSamplesPerFeed = SpeakerRenderer::kSampleRate / 4;
constexpr int kEventCapacity = 64;
constexpr size_t kPads = 4;

// The standard gamepad mapping's buttons as the controller buttons of the window's mapping
// (buttons 6 and 7 are the triggers: the page reports them as axes 4 and 5).
constexpr std::array<int, 17> kStandardButtons = {
    static_cast<int>(PadButton::A),
    static_cast<int>(PadButton::B),
    static_cast<int>(PadButton::X),
    static_cast<int>(PadButton::Y),
    static_cast<int>(PadButton::LeftShoulder),
    static_cast<int>(PadButton::RightShoulder),
    -1,
    -1,
    static_cast<int>(PadButton::Back),
    static_cast<int>(PadButton::Start),
    static_cast<int>(PadButton::LeftStick),
    static_cast<int>(PadButton::RightStick),
    static_cast<int>(PadButton::DpadUp),
    static_cast<int>(PadButton::DpadDown),
    static_cast<int>(PadButton::DpadLeft),
    static_cast<int>(PadButton::DpadRight),
    static_cast<int>(PadButton::Guide),
};

uint32_t abgr(uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

class WebHost final : public WebHostBase {
 public:
  // The keys as the window has them without a settings file: the default bindings over the PC
  // keys in their places. The page keeps no key for commands of its own (its script handles
  // Alt+Enter) and steers with a stick while flying even without the pointer lock.
  explicit WebHost(const WebOptions& options)
      : options_(options),
        originMs_(page::nowMs()),
        input_({.windowCommands = false,
                .stick = StickRule::WhileFlying,
                .mouseSensitivity = options.mouseSensitivity,
                .bindings = {}}) {
    std::string codes;
    for (const DomKey& k : domKeys()) {
      if (!codes.empty()) codes += ',';
      codes += k.code;
    }
    page::setKeyCodes(codes.c_str());
    lastYieldMs_ = originMs_;
  }

  uint64_t nowTicks() override;
  void sleepUntil(uint64_t tick) override;
  uint32_t timeOfDay() override { return page::timeOfDay(); }
  void pump(platform::Machine& m, PumpKind kind) override;
  void inputWaitBegins(platform::Machine& m) override {
    outputs.inputWaitBegins(m);
    page::inputWaitBegins(m.inputWaitTakesClicks(), !m.graph().inGraphicsMode());
  }
  void setPointerCaptured(bool captured) override;
  void programEnds(platform::Machine& m, int code) override;

 private:
  void start(platform::Machine& m);
  // Shows the screen; unless `always` (a frame of the game loop, new every time), only when it
  // differs from the picture shown last.
  void present(platform::Machine& m, bool always);
  void sleepMs(uint32_t ms);
  // Sleeps until the page has an event or `ms` have passed.
  void waitForEvents(uint32_t ms);
  // The speaker is off and all it played has been made into sound: nothing to feed.
  bool quiet(platform::Machine& m);
  void waitPump(platform::Machine& m);
  // The page was hidden or lost the focus: the clock, the frames and the sound stop until the
  // player plays on (the page's click); the time paused is left out of the clock.
  void pauseUntilPlayOn(platform::Machine& m);
  void yieldIfDue();
  void feedAudio();
  void handleEvents(platform::Machine& m);
  void handleEvent(platform::Machine& m, const int32_t* e);
  void handleButton(platform::Machine& m, int button, bool down);
  void showProgress(platform::Machine& m);

  WebOptions options_;
  double originMs_;
  double lastYieldMs_ = 0.0;
  uint64_t lastTicks_ = 0;
  bool started_ = false;
  uint64_t frameStart_ = 0;
  uint64_t lastPresent_ = 0;

  std::array<uint32_t, 256> colours_{};
  std::vector<uint32_t> picture_ =
      std::vector<uint32_t>(platform::kTextPixelWidth * platform::kTextPixelHeight);
  // The picture shown last, as handed to the page (its size tells its mode); empty after a
  // frame of the game loop, which is not kept.
  std::vector<uint32_t> shown_;

  // The flight's progress under the picture (F3 switches it), and the line shown last.
  bool progress_ = true;
  std::string shownProgress_;

  bool paused_ = false;
  double pauseFromMs_ = 0.0;
  double pausedMs_ = 0.0;  // the time paused so far, left out of the clock

  std::unique_ptr<SpeakerRenderer> renderer_;
  std::vector<int16_t> samples_;

  // The window's rules for the game's buttons and the click that captures the pointer again. The
  // page's pointer lock comes later than asked for (and only after a click): until it does, the
  // pointer counts as let go.
  HostInput input_;
  std::array<int32_t, kEventCapacity * page::kEventInts> events_{};
};

uint64_t WebHost::nowTicks() {
  // While paused the clock stands at the pause's start.
  const double ms = (paused_ ? pauseFromMs_ : page::nowMs()) - originMs_ - pausedMs_;
  const uint64_t ticks =
      ms <= 0.0 ? 0 : static_cast<uint64_t>(ms * static_cast<double>(kPitHz) / 1000.0);
  lastTicks_ = std::max(lastTicks_, ticks);  // never backwards
  return lastTicks_;
}

void WebHost::sleepMs(uint32_t ms) {
  page::sleepMs(ms);
  lastYieldMs_ = page::nowMs();
}

void WebHost::waitForEvents(uint32_t ms) {
  page::waitForEvents(ms);
  lastYieldMs_ = page::nowMs();
}

bool WebHost::quiet(platform::Machine& m) {
  if (m.speaker().gateOn() || !renderer_) return false;
  const uint64_t soundsUntil = m.speakerTimeline().soundsUntil(SpeakerRenderer::kBellTicks);
  return nowTicks() >= soundsUntil + renderer_->delayTicks() + kQuietAfterTicks;
}

void WebHost::waitPump(platform::Machine& m) {
  const uint64_t sincePresent = nowTicks() - lastPresent_;
  const bool due = sincePresent >= kIdlePresentTicks;
  if (due) present(m, false);
  feedAudio();
  uint32_t ms = quiet(m) ? kQuietWaitMs : kWaitSleepMs;
  // A picture held back by the rate of idle presents wakes the wait when it is due.
  if (!due)
    ms = std::min<uint32_t>(
        ms,
        static_cast<uint32_t>(((kIdlePresentTicks - sincePresent) * 1000 + kPitHz - 1) / kPitHz));
  waitForEvents(ms);
}

void WebHost::pauseUntilPlayOn(platform::Machine& m) {
  while (paused_ && !m.closeRequested()) {
    waitForEvents(kPausedWaitMs);
    handleEvents(m);
  }
}

void WebHost::yieldIfDue() {
  if (page::nowMs() - lastYieldMs_ >= kYieldIntervalMs) sleepMs(0);
}

void WebHost::sleepUntil(uint64_t tick) {
  for (;;) {
    const uint64_t now = nowTicks();
    if (now >= tick) break;
    const uint64_t ms = (tick - now) * 1000 / kPitHz;
    feedAudio();
    // A timer of the browser ends a little late: the last millisecond is given back at once.
    sleepMs(static_cast<uint32_t>(std::min<uint64_t>(ms, kSleepSliceMs)));
  }
}

void WebHost::start(platform::Machine& m) {
  started_ = true;
  renderer_ = std::make_unique<SpeakerRenderer>(m.speakerTimeline(), nowTicks());
  renderer_->setDelayTicks(static_cast<uint64_t>(options_.audioLeadMs) * kPitHz / 1000);
  renderer_->setVolume(options_.volume);
  frameStart_ = nowTicks();
  input_.restartSteering(frameStart_);
}

void WebHost::feedAudio() {
  if (!renderer_) return;
  const uint64_t ready = std::min(renderer_->framesReadyBy(nowTicks()), kMaxSamplesPerFeed);
  if (ready == 0) return;
  samples_.resize(ready);
  renderer_->render(samples_);
  // Until the player's first click or key the page may not play: the sound made is let go.
  if (page::audioRunning()) page::playSamples(samples_.data(), static_cast<int>(ready));
}

void WebHost::pump(platform::Machine& m, PumpKind kind) {
  if (!started_) start(m);
  switch (kind) {
    case PumpKind::Frame:
    case PumpKind::Rewind: {
      present(m, true);
      if (kind == PumpKind::Frame) outputs.framePresented(m);
      feedAudio();
      const uint64_t now = nowTicks();
      frameStart_ = platform::nextFrameStart(frameStart_, now, options_.fps, kPitHz);
      if (frameStart_ > now) {
        sleepUntil(frameStart_);
      } else {
        sleepMs(0);  // a late frame still lets the browser paint and deliver events
      }
      break;
    }
    case PumpKind::Retrace:
      present(m, false);
      yieldIfDue();
      break;
    case PumpKind::Wait:
      waitPump(m);
      break;
    case PumpKind::Delay:
      if (nowTicks() - lastPresent_ >= kIdlePresentTicks) present(m, false);
      feedAudio();
      yieldIfDue();
      break;
    case PumpKind::Poll:
      yieldIfDue();
      break;
  }
  handleEvents(m);
  if (paused_) pauseUntilPlayOn(m);
}

void WebHost::present(platform::Machine& m, bool always) {
  lastPresent_ = nowTicks();
  int w = platform::kTextPixelWidth;
  int h = platform::kTextPixelHeight;
  if (m.graph().inGraphicsMode()) {
    for (size_t n = 0; n < colours_.size(); ++n)
      colours_[n] = abgr(m.dac().rgb888(static_cast<uint8_t>(n)));
    const uint8_t* bytes = m.video().bytes.data();
    for (size_t n = 0; n < platform::kVisibleBytes; ++n) picture_[n] = colours_[bytes[n]];
    if (m.rewinding()) {
      // The rewind's mark, over the page's copy of the picture (white and black read the same
      // in either byte order; every pixel stays opaque).
      drawRewindMarker(picture_.data(), platform::kScreenWidth, platform::kScreenHeight);
      for (size_t n = 0; n < platform::kVisibleBytes; ++n) picture_[n] |= 0xFF000000u;
    }
    w = platform::kScreenWidth;
    h = platform::kScreenHeight;
  } else {
    platform::renderText(
        m.text(), std::span<uint32_t, platform::kTextPixelWidth * platform::kTextPixelHeight>(
                      picture_.data(), picture_.size()));
    for (uint32_t& p : picture_) p = abgr(p);
  }
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (always) {
    shown_.clear();  // nothing kept to compare with
  } else {
    if (shown_.size() == count && std::equal(shown_.begin(), shown_.end(), picture_.begin()))
      return;
    shown_.assign(picture_.begin(), picture_.begin() + count);
  }
  page::present(reinterpret_cast<const uint8_t*>(picture_.data()), w, h);
  showProgress(m);
}

void WebHost::showProgress(platform::Machine& m) {
  const platform::FlightProgress& p = m.flightProgress();
  const std::string text =
      progress_ && p.valid ? platform::progressSummary(p, options_.fps) : std::string();
  if (text == shownProgress_) return;
  shownProgress_ = text;
  page::showProgress(text.c_str());
}

void WebHost::handleEvents(platform::Machine& m) {
  for (;;) {
    const int count = page::takeEvents(events_.data(), kEventCapacity);
    for (int n = 0; n < count; ++n)
      handleEvent(m, events_.data() + static_cast<size_t>(n) * page::kEventInts);
    if (count < kEventCapacity) break;
  }
  input_.steer(m, nowTicks());
}

void WebHost::handleEvent(platform::Machine& m, const int32_t* e) {
  const auto keys = domKeys();
  switch (static_cast<page::EventKind>(e[0])) {
    case page::EventKind::Key:
      if (e[1] >= 0 && static_cast<size_t>(e[1]) < keys.size())
        if (input_.key(m, keys[static_cast<size_t>(e[1])].hostKey, e[2] != 0, {}, e[3] != 0) ==
            HostAction::ToggleProgress) {
          progress_ = !progress_;
          showProgress(m);
        }
      break;
    case page::EventKind::Motion:
      input_.motion(m, e[1] / 256.0, e[2] / 256.0);
      break;
    case page::EventKind::Button:
      handleButton(m, e[1], e[2] != 0);
      break;
    case page::EventKind::View:
      if (e[1] > 0 && e[2] > 0)
        input_.setMotionScale(e[1] / 256.0 / platform::kScreenWidth,
                              e[2] / 256.0 / platform::kScreenHeight);
      break;
    case page::EventKind::PointerLock:
      // Let go while flying (Esc, the browser's own key for it): a click captures again.
      input_.pointerHeld(e[1] != 0);
      break;
    case page::EventKind::Focus:
      // The page went to the background: the pointer is let go (the browser ends the lock), a
      // click captures it again.
      input_.setFocused(m, e[1] != 0);
      break;
    case page::EventKind::PadButton:
      if (e[1] >= 0 && static_cast<size_t>(e[1]) < kPads && e[2] >= 0 &&
          static_cast<size_t>(e[2]) < kStandardButtons.size() &&
          kStandardButtons[static_cast<size_t>(e[2])] >= 0)
        input_.padButton(m, e[1],
                         static_cast<PadButton>(kStandardButtons[static_cast<size_t>(e[2])]),
                         e[3] != 0);
      break;
    case page::EventKind::PadAxis:
      if (e[1] >= 0 && static_cast<size_t>(e[1]) < kPads && e[2] >= 0 && e[2] <= 5)
        input_.padAxis(m, e[1], static_cast<PadAxis>(e[2]),
                       static_cast<int16_t>(std::clamp(e[3], -32768, 32767)));
      break;
    case page::EventKind::Pause:
      if (e[1] != 0 && !paused_) {
        pauseFromMs_ = page::nowMs();
        feedAudio();
        paused_ = true;
      } else if (e[1] == 0 && paused_) {
        paused_ = false;
        pausedMs_ += page::nowMs() - pauseFromMs_;
      }
      break;
    case page::EventKind::PadGone:
      if (e[1] >= 0 && static_cast<size_t>(e[1]) < kPads) input_.padGone(m, e[1]);
      break;
    case page::EventKind::Touch:
      if (e[1] >= 0 && static_cast<size_t>(e[1]) < kTouchControls)
        input_.touch(m, static_cast<TouchControl>(e[1]), e[2] != 0);
      break;
    case page::EventKind::Drag:
      input_.motion(m, e[1] / 256.0, e[2] / 256.0, MotionKind::Drag);
      break;
    case page::EventKind::TouchGone:
      input_.touchGone(m);
      break;
  }
}

void WebHost::handleButton(platform::Machine& m, int button, bool down) {
  // MouseEvent.button: 0 left, 1 middle, 2 right.
  constexpr std::array<MouseButton, 3> kButtons = {MouseButton::Left, MouseButton::Middle,
                                                   MouseButton::Right};
  if (button < 0 || static_cast<size_t>(button) >= kButtons.size()) return;
  input_.mouseButton(m, kButtons[static_cast<size_t>(button)], down);
}

void WebHost::setPointerCaptured(bool captured) {
  // The page asks for the lock at once and again at every click while the program flies.
  input_.setFlying(captured);
  page::setCapture(captured);
}

void WebHost::programEnds(platform::Machine& m, int code) {
  feedAudio();
  outputs.programEnds(m);
  page::setCapture(false);
  (void)code;
}

}  // namespace

std::unique_ptr<WebHostBase> makeWebHost(const WebOptions& options) {
  return std::make_unique<WebHost>(options);
}

}  // namespace zx::host
