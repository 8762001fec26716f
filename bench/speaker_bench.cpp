// The cost of one 1,024-frame audio buffer: silent, and with the missile's 6,500 Hz whistle (the
// most edges a frame of play makes) and the bell on top.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/speaker_renderer.h"
#include "platform/speaker_timeline.h"

namespace zx::platform {
namespace {

void renderBuffers(benchmark::State& state, bool whistle) {
  SpeakerTimeline timeline;
  if (whistle) timeline.append({0, SpeakerEventKind::Start, 183});
  SpeakerRenderer renderer(timeline);
  std::vector<int16_t> buffer(1024);
  uint64_t bells = 0;
  for (auto _ : state) {
    // A bell every 100 ms keeps a second wave going half the time.
    const uint64_t tick = renderer.nextSampleTick();
    if (whistle && tick / 119318 > bells) {
      bells = tick / 119318;
      timeline.append({tick, SpeakerEventKind::Bell, 0});
    }
    renderer.render(buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}

void BM_RenderSilentBuffer(benchmark::State& state) {
  renderBuffers(state, false);
}
void BM_RenderWhistleAndBellBuffer(benchmark::State& state) {
  renderBuffers(state, true);
}

BENCHMARK(BM_RenderSilentBuffer);
BENCHMARK(BM_RenderWhistleAndBellBuffer);

}  // namespace
}  // namespace zx::platform
