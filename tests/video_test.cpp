// Pictures drawn into video memory, the palette file and the fades, and the graphics start-up.
#include <gtest/gtest.h>

#include <array>

#include "host/headless/headless_host.h"
#include "support/game_run.h"
#include "support/mini_data.h"
#include "support/object_rig.h"
#include "video/graphics_startup.h"
#include "video/palette.h"
#include "video/pictures.h"

namespace zx::test {
namespace {

TEST(DrawPicture, FullScreenPictureAtOriginLandsAtOffsets321To64320) {
  ObjectRig fx("drawpicture");
  std::vector<uint8_t> px(320 * 200);
  for (size_t n = 0; n < px.size(); ++n) px[n] = static_cast<uint8_t>(1 + n % 251);
  fx.pictureBytes("pic.vcx", 320, 200, px);
  auto& video = fx.machine.video();
  video.bytes.fill(0xEE);
  DrawPicture(fx.game, "pic.vcx", 0, 0);
  EXPECT_EQ(video.bytes[320], 0xEE);  // screen row 1, column 0 keeps its content
  EXPECT_EQ(video.bytes[321], px[0]);
  EXPECT_EQ(video.bytes[64320], px.back());
  EXPECT_EQ(video.bytes[64321], 0xEE);
  for (uint32_t n = 0; n < 320; ++n) EXPECT_EQ(video.bytes[n], 0xEE) << n;
  // Picture row r fills columns 1..319 of screen row r + 1 and column 0 of row r + 2.
  EXPECT_EQ(video.bytes[2 * 320], px[319]);
}

TEST(DrawPicture, TransparentWideAndShortPictures) {
  ObjectRig fx("drawpicture2");
  fx.picture("zero.vcx", 320, 200, 0);
  fx.picture("empty.vcx", 0, 200, 5);
  // 500 wide: only the 400 bytes the row buffer holds are drawn, and row 2 starts in place.
  std::vector<uint8_t> wide(500 * 2, 3);
  for (size_t n = 500; n < 1000; ++n) wide[n] = 4;
  fx.pictureBytes("wide.vcx", 500, 2, wide);
  // The header announces 10 rows; the file holds 1.
  fx.pictureBytes("short.vcx", 10, 10, std::vector<uint8_t>(10, 6));
  auto& video = fx.machine.video();
  video.bytes.fill(0xEE);
  DrawPicture(fx.game, "zero.vcx", 0, 0);
  DrawPicture(fx.game, "empty.vcx", 0, 0);
  for (uint8_t b : video.bytes) ASSERT_EQ(b, 0xEE);
  DrawPicture(fx.game, "wide.vcx", 0, 0);
  // Row 1 covers offsets 321 to 720, row 2 (drawn over it) 641 to 1,040; nothing beyond.
  EXPECT_EQ(video.bytes[321], 3);
  EXPECT_EQ(video.bytes[640], 3);
  EXPECT_EQ(video.bytes[641], 4);
  EXPECT_EQ(video.bytes[1040], 4);
  EXPECT_EQ(video.bytes[1041], 0xEE);
  video.bytes.fill(0xEE);
  DrawPicture(fx.game, "short.vcx", 0, 0);
  EXPECT_EQ(video.bytes[321], 6);
  // Rows the file does not hold are drawn from what the row buffer still holds.
  EXPECT_EQ(video.bytes[641], 6);
}

TEST(PaletteFile, SizesOutsideTheRuleAreIgnored) {
  struct Case {
    size_t size;
    bool loaded;
  } cases[] = {{0, false},   {3, false},  {6, true},   {765, true},
               {767, false}, {768, true}, {769, false}};
  for (const Case& c : cases) {
    ObjectRig fx("palette");
    fx.file("p.pal", std::string(c.size, '\x21'));
    Palette pal;
    pal.fill(7);
    LoadPaletteFile(fx.game, pal, "p.pal");
    if (!c.loaded) {
      for (uint8_t v : pal) ASSERT_EQ(v, 7) << c.size;
      continue;
    }
    for (size_t n = 0; n < 768; ++n) ASSERT_EQ(pal[n], n < c.size ? 0x21 : 7) << c.size << " " << n;
  }
}

// A headless host that notes the DAC at every vertical retrace: a fade waits for the retrace,
// then loads its step, so the retrace of step k + 1 shows step k.
class RetraceWatcher : public host::HeadlessHost {
 public:
  RetraceWatcher() : host::HeadlessHost(host::Script{}, 0) {}
  void pump(platform::Machine& m, platform::PumpKind kind) override {
    if (kind == platform::PumpKind::Retrace) loads.push_back(m.dac().table());
    host::HeadlessHost::pump(m, kind);
  }
  std::vector<std::array<uint8_t, 768>> loads;
};

TEST(Fades, StepsScaleEveryComponentOnePerRetrace) {
  RetraceWatcher watcher;
  platform::Machine machine(watcher, platform::MachineOptions{.consoleMirror = nullptr});
  Game game(machine);
  Palette pal{};
  pal[0] = 63;
  pal[1] = 0;
  pal[2] = 31;
  FadeIn(game, 40, pal);
  // 41 loads, one per retrace: the watcher saw loads 0 to 39 at the retraces 1 to 40.
  ASSERT_EQ(watcher.loads.size(), 41u);
  struct Case {
    size_t k;
    uint8_t r, g, b;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {20, 31, 0, 15}, {39, 61, 0, 30}};
  for (const Case& c : cases) {
    const auto& dac = watcher.loads[c.k + 1];
    EXPECT_EQ(dac[0], c.r) << c.k;
    EXPECT_EQ(dac[1], c.g) << c.k;
    EXPECT_EQ(dac[2], c.b) << c.k;
  }
  EXPECT_EQ(machine.dac().table()[0], 63);  // k = 40
  EXPECT_EQ(machine.dac().table()[2], 31);
  // Each step waits for a retrace of its own: 41 of them at 70 a second.
  EXPECT_GE(machine.nowTicks(), 40u * platform::kPitHz / 70u);
  FadeOut(game, 40, pal);
  EXPECT_EQ(watcher.loads[42][0], 63);  // the first load of the fade-out is the palette
  for (uint8_t v : machine.dac().table()) ASSERT_EQ(v, 0);
  // An all-zero palette fades in as 41 black loads.
  watcher.loads.clear();
  Palette black{};
  FadeIn(game, 40, black);
  for (const auto& load : watcher.loads)
    for (uint8_t v : load) ASSERT_EQ(v, 0);
}

TEST(GraphicsStartup, UsesTheDriverTableAndFallsBack) {
  struct Case {
    int16_t choice;
    int initGraphCalls;
  } cases[] = {
      {4, 1},  // "VGA256" exists and accepts mode 2: no retry
      {0, 2},  // "SVGA256" is missing: the detected driver and mode are used
      {6, 1},  // no driver: the library detects the adapter itself
  };
  for (const Case& c : cases) {
    ObjectRig fx("graphics");
    auto& graph = fx.machine.graph();
    fx.machine.mouse().setInstalled(true);
    StartGraphics(fx.game, c.choice);
    EXPECT_TRUE(graph.inGraphicsMode()) << c.choice;
    EXPECT_EQ(graph.initGraphCalls(), c.initGraphCalls) << c.choice;
    EXPECT_EQ(graph.graphBufSize(), 8192);
    EXPECT_FALSE(fx.machine.mouse().cursorVisible());
  }
}

}  // namespace
}  // namespace zx::test
