/*
 * Parses screenshot requests, renders the machine's screen to PNG files and turns the speaker into
 * a WAV file. The host reports each moment (a frame presented, an input wait begun, the program's
 * end), and every request matching it is written then. Sound comes either from a renderer this
 * code owns, pumped up to the machine's clock, or from samples the host hands over; both end in
 * the same write. Failures are remembered in flags until the end of the run. The program's end
 * comes last, as it closes the WAV file.
 */
#include "host/host_outputs.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "host/hit_box_view.h"
#include "platform/machine.h"
#include "platform/png_io.h"
#include "platform/screen_render.h"

namespace zx::host {

namespace {
// The whole string must be a decimal number that fits 32 bits: "12a" stops before the end, "-1"
// has no unsigned reading and 4294967296 is out of range, so all three fail.
bool parseNumber(const std::string& s, uint32_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc{} && p == s.data() + s.size() && !s.empty();
}
}  // namespace

bool parseScreenshotRequest(const std::string& text, ScreenshotRequest& out, std::string& error) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) {
    error = "--screenshot takes N:FILE, wait:K:FILE or exit:FILE";
    return false;
  }
  const std::string head = text.substr(0, colon);
  if (head == "exit") {
    // Assigning the whole struct also puts `taken` and `overlay` back to false, so an overlay
    // choice has to be set after parsing.
    out = {ScreenshotRequest::When::Exit, 0, text.substr(colon + 1)};
    return true;
  }
  if (head == "wait") {
    // In "wait:3:a.png" the colons are at 4 and 6, so K is the one character between them and the
    // path starts at 7. Later colons stay in the path.
    const size_t second = text.find(':', colon + 1);
    uint32_t k = 0;
    if (second == std::string::npos || second + 1 >= text.size() ||
        !parseNumber(text.substr(colon + 1, second - colon - 1), k) || k == 0) {
      error = "--screenshot wait:K:FILE takes a wait number K from 1 up";
      return false;
    }
    out = {ScreenshotRequest::When::Wait, k, text.substr(second + 1)};
    return true;
  }
  uint32_t n = 0;
  if (!parseNumber(head, n)) {
    error = "--screenshot takes N:FILE, wait:K:FILE or exit:FILE";
    return false;
  }
  if (n == 0) {
    // Frames are counted from the first one presented: there is no frame 0 to take.
    error = "--screenshot N:FILE takes a frame number N from 1 up";
    return false;
  }
  out = {ScreenshotRequest::When::Frame, n, text.substr(colon + 1)};
  return true;
}

ScreenPixels renderScreen(const platform::Machine& m) {
  ScreenPixels shot;
  if (m.graph().inGraphicsMode()) {
    shot = {platform::kScreenWidth, platform::kScreenHeight,
            std::vector<uint32_t>(platform::kVisibleBytes)};
    // The span's extent is fixed at compile time, so the vector must hold exactly that many
    // pixels.
    platform::renderGraphics(
        m.video(), m.dac(),
        std::span<uint32_t, platform::kVisibleBytes>(shot.pixels.data(), shot.pixels.size()));
  } else {
    constexpr size_t kPixels = platform::kTextPixelWidth * platform::kTextPixelHeight;
    shot = {platform::kTextPixelWidth, platform::kTextPixelHeight, std::vector<uint32_t>(kPixels)};
    platform::renderText(m.text(), std::span<uint32_t, kPixels>(shot.pixels.data(), kPixels));
  }
  return shot;
}

bool writeScreenshot(const platform::Machine& m, const std::string& path, std::string& error,
                     bool withHitBoxes) {
  ScreenPixels shot = renderScreen(m);
  if (withHitBoxes && m.graph().inGraphicsMode())
    drawHitBoxes(m.hitBoxes(), shot.pixels.data(), shot.width, shot.height);
  return platform::writePngRgb(path, shot.width, shot.height, shot.pixels.data(), error);
}

// `wavFedByHost` must be set before this call, as it decides here whether a renderer is made;
// without one, pumpWav does nothing.
bool HostOutputs::openWav(platform::Machine& m, const std::string& path, std::string& error) {
  if (!wav_.open(path)) {
    error = wav_.error();
    wavFailed_ = true;
    return false;
  }
  if (!wavFedByHost)
    renderer_ = std::make_unique<platform::SpeakerRenderer>(m.speakerTimeline(), 0);
  return true;
}

// After the first failed write `wavFailed_` drops all later samples, which keeps the message from
// repeating.
void HostOutputs::writeWavSamples(std::span<const int16_t> samples) {
  if (!wav_.isOpen() || wavFailed_ || samples.empty()) return;
  if (!wav_.write(samples)) {
    std::fprintf(stderr, "zephraxon: %s\n", wav_.error().c_str());
    wavFailed_ = true;
  }
}

void HostOutputs::pumpWav(platform::Machine& m) {
  if (!renderer_ || wavFailed_) return;
  // The samples no later change can reach: everything up to the clock.
  const uint64_t ready = renderer_->framesReadyBy(m.nowTicks());
  if (ready == 0) return;
  samples_.resize(ready);
  renderer_->render(samples_);
  writeWavSamples(samples_);
}

void HostOutputs::shoot(const platform::Machine& m, ScreenshotRequest::When when, uint32_t number) {
  for (auto& r : screenshots) {
    if (r.when != when || r.number != number) continue;
    // Set before the write, so a file that could not be written is not reported again at the end
    // as never reached.
    r.taken = true;
    std::string error;
    if (!writeScreenshot(m, r.path, error, r.overlay)) {
      std::fprintf(stderr, "zephraxon: screenshot: %s\n", error.c_str());
      screenshotFailed_ = true;
    }
  }
}

void HostOutputs::framePresented(platform::Machine& m) {
  shoot(m, ScreenshotRequest::When::Frame, m.framesPresented());
}

void HostOutputs::inputWaitBegins(platform::Machine& m) {
  shoot(m, ScreenshotRequest::When::Wait, static_cast<uint32_t>(m.inputWaitsBegun()));
}

void HostOutputs::programEnds(platform::Machine& m) {
  // The number 0 matches what the parser stores for exit requests. They are taken before the loop
  // below, which would otherwise list them as missed.
  shoot(m, ScreenshotRequest::When::Exit, 0);
  for (const auto& r : screenshots) {
    if (r.taken) continue;
    std::fprintf(stderr,
                 "zephraxon: the screenshot %s was not taken: the run ended at frame %u%s\n",
                 r.path.c_str(), m.framesPresented(),
                 r.when == ScreenshotRequest::When::Wait
                     ? (" after " + std::to_string(m.inputWaitsBegun()) + " waits").c_str()
                     : "");
    screenshotFailed_ = true;
  }
  if (renderer_) {
    pumpWav(m);
    // Let the last tone and the band-limited steps ring out, and a bell rung just before the end
    // sound to its end.
    using platform::SpeakerRenderer;
    const uint64_t quietAt = m.speakerTimeline().soundsUntil(SpeakerRenderer::kBellTicks);
    const uint64_t now = m.nowTicks();
    // The test keeps the unsigned subtraction from wrapping once the sounds are over. Ticks become
    // samples by multiplying before dividing: kPitHz ticks left, one second, give kSampleRate
    // samples.
    const uint64_t bellLeft =
        quietAt > now ? (quietAt - now) * SpeakerRenderer::kSampleRate / platform::kPitHz : 0;
    // A twentieth of a second is added even when no bell is left.
    const uint64_t tail = SpeakerRenderer::kSampleRate / 20 + bellLeft;
    samples_.assign(tail, 0);
    renderer_->render(samples_);
    if (!wavFailed_) writeWavSamples(samples_);
  }
  // Fed by the host, the WAV has had its last samples before the program's end.
  if (wav_.isOpen() && !wav_.close() && !wavFailed_) {
    std::fprintf(stderr, "zephraxon: %s\n", wav_.error().c_str());
    wavFailed_ = true;
  }
}

}  // namespace zx::host
