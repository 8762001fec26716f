// The cost of one present of the 320 x 200 screen into the window's pixels, without a display:
// the sharp-then-smooth scaling straight from video memory through the DAC's colours into a
// window-sized memory buffer, as the window surface path does it. The default 3x window (960 x 720,
// 4:3) has an exact 3x horizontally and a 3.6x vertical step; 1280 x 960 and a fullscreen 1920 x
// 1080 are shown for comparison, and the plain nearest-neighbour scaler as the floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/window/area_scaler.h"
#include "platform/screen_render.h"
#include "platform/video_memory.h"

namespace zx::host {
namespace {

struct Screen {
  platform::VideoMemory video;
  platform::Dac dac;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(64000);
  Screen() {
    // A busy picture: every colour on every row, so no row or column repeats.
    for (uint32_t n = 0; n < platform::kVisibleBytes; ++n)
      video.bytes[n] = static_cast<uint8_t>((n * 7u + n / 320u * 13u) & 0xFFu);
    for (int i = 0; i < 256; ++i) {
      dac.writeIndex(static_cast<uint8_t>(i));
      dac.writeData(static_cast<uint8_t>(i & 63));
      dac.writeData(static_cast<uint8_t>((i * 3) & 63));
      dac.writeData(static_cast<uint8_t>((i * 5) & 63));
    }
  }
};

void presentIntoWindow(benchmark::State& state) {
  const int winW = static_cast<int>(state.range(0));
  const int winH = static_cast<int>(state.range(1));
  const auto filter = static_cast<ScreenFilter>(state.range(2));
  Screen screen;
  // The 4:3 picture, centred (as placeScreen gives it).
  const int rectH = winH;
  const int rectW = winH * 4 / 3;
  const int rectX = (winW - rectW) / 2;
  std::vector<uint32_t> window(static_cast<size_t>(winW) * static_cast<size_t>(winH));
  AreaScaler scaler;
  scaler.setFilter(filter);
  std::vector<uint32_t> colours(256);
  for (auto _ : state) {
    for (size_t n = 0; n < colours.size(); ++n)
      colours[n] = screen.dac.rgb888(static_cast<uint8_t>(n));
    scaler.configure(320, 200, rectW, rectH);
    scaler.scale(screen.video.bytes.data(), colours.data(), window.data() + rectX, winW);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(rectW) + "x" + std::to_string(rectH) + " filter " +
                 std::string(screenFilterName(filter)));
  state.SetItemsProcessed(state.iterations() * rectW * rectH);
}
// The third argument is the screen filter: 0 none, 1 scanlines, 2 crt.
BENCHMARK(presentIntoWindow)
    ->Args({960, 720, 0})
    ->Args({960, 720, 1})
    ->Args({960, 720, 2})
    ->Args({1280, 960, 0})
    ->Args({1280, 960, 2})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 2});

void renderGraphicsOnly(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    platform::renderGraphics(screen.video, screen.dac,
                             std::span<uint32_t, 64000>(screen.pixels.data(), 64000));
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(renderGraphicsOnly);

void nearestOnly(benchmark::State& state) {
  Screen screen;
  std::vector<uint32_t> window(960 * 720);
  for (auto _ : state) {
    platform::scaleNearest(screen.pixels, 320, 200, window, 960, 720);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(nearestOnly);

}  // namespace
}  // namespace zx::host
