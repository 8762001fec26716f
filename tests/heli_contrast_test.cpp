// The player's helicopter stands out from the ground under it everywhere along the landscape, at
// every size it is drawn with. A headless flight runs once round the whole terrain at speed and
// takes screenshots; in each one the pixels the helicopter drew are found from its frame file and
// the drawing rule (step, position and frame from the trace), checked against the screenshot, and
// their luminance is compared with the terrain's under them, read from the terrain file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/png_io.h"
#include "support/game_run.h"

namespace zx {
namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Vcx {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Vcx loadVcx(const std::string& path) {
  const std::vector<uint8_t> b = bytesOf(path);
  Vcx v;
  if (b.size() < 4) return v;
  v.w = b[0] | (b[1] << 8);
  v.h = b[2] | (b[3] << 8);
  v.px.assign(b.begin() + 4, b.end());
  return v;
}

// Luma (0..255) of an 8-bit colour, and of a palette entry shown as the screen shows it.
double luma(int r, int g, int b) {
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

struct Palette8 {
  std::vector<uint8_t> dac;
  int c(int index, int k) const {
    return (dac[static_cast<size_t>(index) * 3 + k] & 63) * 255 / 63;
  }
  double luma(int index) const { return zx::luma(c(index, 0), c(index, 1), c(index, 2)); }
};

struct Measure {
  int drawn = 0;    // pixels the drawing rule puts on the screen
  int matched = 0;  // of those, the ones the screenshot shows in the helicopter's colour
  double sum = 0;   // sum of |luma(helicopter) - luma(terrain under it)| over the matched ones
  double mean() const { return matched ? sum / matched : 0; }
};

// The pixels of one drawing of a helicopter frame: (offset in the frame, palette index).
using Drawn = std::vector<std::pair<int, uint8_t>>;

// In flight: bands upwards, columns rightwards, step s, at 64,000 - 320 i + j - 320 negY - negX.
Drawn flightPixels(const Vcx& f, int s, int negX, int negY) {
  Drawn out;
  for (int i = 1; i <= f.h / s; ++i)
    for (int j = 1; j <= f.w / s; ++j) {
      const uint8_t v = f.at(j * s - 1, (i - 1) * s);
      const uint16_t off = static_cast<uint16_t>(64000 - 320 * i + j - 320 * negY - negX);
      if (v != 0 && off < 64000) out.emplace_back(off, v);
    }
  return out;
}

// During the take-off: bands upwards, columns leftwards, at 31,980 - 320 i - j - 4 a.
Drawn takeoffPixels(const Vcx& f, int a) {
  Drawn out;
  for (int i = 1; i <= f.h / a; ++i)
    for (int j = 1; j <= f.w / a; ++j) {
      const uint8_t v = f.at(j * a - 1, (i - 1) * a);
      const uint16_t off = static_cast<uint16_t>(31980 - 320 * i - j - 4 * a);
      if (v != 0 && off < 64000) out.emplace_back(off, v);
    }
  return out;
}

Measure measure(const Drawn& drawn, const platform::PngImage& shot, const Vcx& terrain,
                long windowRow, const Palette8& pal) {
  Measure m;
  for (const auto& [off, v] : drawn) {
    ++m.drawn;
    const uint8_t* p = &shot.rgba[static_cast<size_t>(off) * 4];
    if (p[0] != pal.c(v, 0) || p[1] != pal.c(v, 1) || p[2] != pal.c(v, 2)) continue;
    const size_t under = static_cast<size_t>(windowRow) * 320 + off;
    if (under >= terrain.px.size()) continue;
    ++m.matched;
    m.sum += std::fabs(luma(p[0], p[1], p[2]) - pal.luma(terrain.px[under]));
  }
  return m;
}

// Once round the landscape: the take-off (the zoom at steps 25 down to 4 and back), then the
// speed raised to 13 rows a frame, the helicopter flown at the usual step 8 for a whole lap,
// then made large (step 2) and small again step by step up to 34.
std::string lapScript() {
  return "on-wait key Space\n"
         "frame 49\npointer 40 150\n"
         "frame 50\npress Equals\nframe 62\nrelease Equals\n"
         "frame 400\nbuttons right\nframe 406\nbuttons left\nframe 438\nbuttons none\n"
         "frame 470\nclose\n";
}

TEST(HeliContrast, TheHelicopterStandsOutFromTheGroundEverywhere) {
  const std::string data = test::dataDir();
  const Vcx terrain = loadVcx(data + "/tt8.vcx");
  if (terrain.px.empty()) GTEST_SKIP() << "no generated data in " << data;
  Palette8 pal{bytesOf(data + "/tt5.pal")};
  ASSERT_EQ(pal.dac.size(), 768u);
  std::map<int, Vcx> frames;  // by the trace's heliFrameIndex after the advance
  frames[2] = loadVcx(data + "/cop1.vcx");
  frames[3] = loadVcx(data + "/orbc66.vcx");
  frames[1] = loadVcx(data + "/orbc63.vcx");
  frames[0] = loadVcx(data + "/orbc62.vcx");  // open when the flight starts

  const std::string dir = test::tempDir("heli_contrast");
  std::vector<int> shots;
  for (int n = 6; n <= 46; n += 4) shots.push_back(n);     // take-off
  for (int n = 60; n <= 398; n += 14) shots.push_back(n);  // a lap at step 8
  for (int n = 402; n <= 440; n += 2) shots.push_back(n);  // steps 2 to 34
  test::RunOptions options;
  options.script = lapScript();
  for (int n : shots)
    options.screenshots.push_back(std::to_string(n) + ":" + dir + "/s" + std::to_string(n) +
                                  ".png");
  const test::RunResult run = test::runGame(options);
  ASSERT_EQ(run.exitCode, 0);
  std::map<long, std::string> lineOf;
  for (const std::string& line : run.trace) lineOf[test::traceField(line, "frame")] = line;

  // Set from a first measurement of this flight (ZX_CONTRAST_REPORT=1 prints it). The earlier
  // grey-green helicopter with its thin outline, over the earlier farmland and forest: 57 over
  // the whole flight, its worst shots 44 at step 8 and 30 at step 34. The helicopter with the
  // thick dark outline, the light body and the pale rotor disc, over the regions: 84 over the
  // whole flight, its worst shots 72 at step 8 (over the forest) and 65 at the other steps. So:
  // above 60 in every shot and above 75 over the whole flight (the earlier art fails both).
  constexpr double kEveryShot = 60, kWholeFlight = 75;
  double sum = 0;
  int matched = 0, measured = 0;
  std::map<int, int> steps;   // the steps measured, and how many shots had each
  std::vector<long> lapRows;  // the terrain rows of the shots at step 8
  for (int n : shots) {
    SCOPED_TRACE("frame " + std::to_string(n));
    ASSERT_TRUE(lineOf.count(n) && lineOf.count(n - 1));
    const std::string& now = lineOf[n];
    const std::string& before = lineOf[n - 1];
    if (test::traceField(now, "heliLost") || test::traceField(before, "heliLost") ||
        test::traceField(now, "blastSequence"))
      continue;
    std::string error;
    const auto shot = platform::readPng(dir + "/s" + std::to_string(n) + ".png", error);
    ASSERT_TRUE(shot.has_value()) << error;
    const long window = test::traceField(before, "scrollRow");
    Drawn drawn;
    int step = 0;
    if (test::traceField(before, "takeoffPhase")) {
      // The take-off draws before the animation advances: the frame and the zoom of the frame
      // before.
      if (!test::traceField(now, "takeoffPhase")) continue;  // the frame that ends it
      step = static_cast<int>(test::traceField(before, "takeoffZoom"));
      const long index = n == 1 ? 0 : test::traceField(before, "heliFrameIndex");
      drawn = takeoffPixels(frames[static_cast<int>(index)], step);
    } else {
      step = static_cast<int>(test::traceField(before, "heliScale"));
      drawn = flightPixels(frames[static_cast<int>(test::traceField(now, "heliFrameIndex"))], step,
                           static_cast<int>(test::traceField(before, "heliNegX")),
                           static_cast<int>(test::traceField(before, "heliNegY")));
    }
    const Measure m = measure(drawn, *shot, terrain, window, pal);
    ASSERT_GT(m.drawn, 0);
    if (std::getenv("ZX_CONTRAST_REPORT"))
      std::printf("frame %d row %ld step %d: %d of %d pixels, mean luma difference %.1f\n", n,
                  window, step, m.matched, m.drawn, m.mean());
    // An enemy craft or a cloud drawn over the helicopter hides it: such shots are not measured.
    // Too many of them would mean that the rule no longer finds the helicopter.
    if (m.matched * 10 < m.drawn * 7) continue;
    EXPECT_GE(m.mean(), kEveryShot) << "terrain row " << window << ", step " << step;
    if (step == 8) lapRows.push_back(window);
    sum += m.sum;
    matched += m.matched;
    ++measured;
    ++steps[step];
  }
  EXPECT_GE(measured, static_cast<int>(shots.size()) * 3 / 4) << "shots without the helicopter";
  // The lap reached every stretch of the terrain and every step from 2 to 34.
  ASSERT_GT(matched, 0);
  if (std::getenv("ZX_CONTRAST_REPORT"))
    std::printf("whole flight: %d pixels, mean luma difference %.1f\n", matched, sum / matched);
  EXPECT_GE(sum / matched, kWholeFlight);
  EXPECT_TRUE(steps.count(2) && steps.count(8) && steps.count(34) && steps.count(4));
  // Every 600 rows of the repeating landscape (the last 320 rows repeat the first) has a shot.
  const long period = terrain.h - 320;
  for (long from = 0; from < period; from += 600) {
    bool seen = false;
    for (long row : lapRows) seen = seen || (row >= from && row < from + 600);
    EXPECT_TRUE(seen) << "no shot over rows " << from << " to " << from + 599;
  }
}

}  // namespace
}  // namespace zx
