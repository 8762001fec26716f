// The whole program, headless: a bomb from the Space key to the smoke over the target it destroys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_io.h"
#include "support/game_run.h"
#include "support/mini_data.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kSmokeColour = 253;
constexpr int kTargets = 20;
// Zone targets stacked down the terrain, 30 rows apart, columns 150 to 180: whatever row the
// window stands at, the bomb's impact falls into one of them.
constexpr int kTargetLeft = 150, kTargetRight = 180, kFirstTop = 100, kTargetRows = 30;

int targetTop(int k) {
  return kFirstTop + kTargetRows * (k - 1);
}

// The small data set with a zone file of stacked targets, smoke in a colour of its own and a
// palette in which that colour alone is magenta.
std::string bombData() {
  const std::string dir = test::writeMiniData(test::tempDir("combat_bomb"));
  std::string zone = "D";
  for (int k = 1; k <= kTargets; ++k) {
    const int words[5] = {kTargetLeft, targetTop(k), kTargetRight, targetTop(k) + kTargetRows, 0};
    for (int w : words) {
      zone.push_back(static_cast<char>(w & 0xFF));
      zone.push_back(static_cast<char>(w >> 8));
    }
  }
  test::writeFile(dir + "/tt8.zon", zone);
  for (const char* name : {"smoke1.vcx", "smoke2.vcx", "smoke3.vcx"})
    test::writeFile(dir + "/" + name, test::vcxFilled(32, 32, kSmokeColour));
  std::string pal(768, '\0');
  for (int n = 0; n < 256; ++n) pal[size_t(n) * 3 + 1] = static_cast<char>(n % 64);
  pal[size_t(kSmokeColour) * 3] = 63;
  pal[size_t(kSmokeColour) * 3 + 1] = 0;
  pal[size_t(kSmokeColour) * 3 + 2] = 63;
  test::writeFile(dir + "/tt5.pal", pal);
  return dir;
}

long field(const std::string& line, const char* name) {
  return test::traceField(line, name);
}

std::vector<long> destroyedFlags(const std::string& line) {
  const std::string key = "\"targetDestroyed\":[";
  std::vector<long> flags;
  size_t at = line.find(key);
  if (at == std::string::npos) return flags;
  const char* p = line.c_str() + at + key.size();
  while (*p && *p != ']') {
    char* end = nullptr;
    flags.push_back(std::strtol(p, &end, 10));
    p = *end == ',' ? end + 1 : end;
  }
  return flags;
}

// The trace line of a presented frame.
const std::string* lineOfFrame(const test::RunResult& r, long frame) {
  for (const auto& line : r.trace)
    if (field(line, "frame") == frame) return &line;
  return nullptr;
}

// How many pixels of the screenshot inside the rectangle show the smoke's colour, and how many in
// the whole picture.
struct SmokeCount {
  long inside = 0, total = 0;
};
SmokeCount countSmoke(const platform::PngImage& img, int top, int left, int rows, int cols) {
  SmokeCount c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(size_t(y) * img.width + x) * 4];
      if (px[0] < 128) continue;  // only the smoke's colour has any red
      ++c.total;
      if (y >= top && y < top + rows && x >= left && x < left + cols) ++c.inside;
    }
  return c;
}

// Space pressed with the helicopter at column 100, row 190: the next frame's key commands release
// a bomb there, which rises 10 rows a frame for 14 frames and explodes over one of the stacked
// targets; from then on the target is destroyed and smokes while it is in view.
TEST(CombatRun, BombFromKeyToSmoke) {
  const std::string dir = bombData();
  const std::string shot = test::tempDir("combat_bomb_shot") + "/smoke.png";
  constexpr long kShotFrame = 85;
  test::RunOptions options;
  options.dataDir = dir;
  options.script =
      "on-wait key Space\n"  // the title picture after the first take-off (48 frames)
      "frame 52\n"
      "pointer 100 190\n"
      "frame 60\n"
      "press Space\n"
      "frame 61\n"
      "release Space\n"
      "frame 90\n"
      "close\n";
  options.screenshots = {std::to_string(kShotFrame) + ":" + shot};
  const test::RunResult r = test::runGame(options);
  EXPECT_EQ(r.exitCode, 0);
  for (const auto& line : r.trace) ASSERT_EQ(field(line, "heliLost"), 0) << line;

  // The launch: the first frame whose key commands set the missile going, as a bomb.
  long launch = -1;
  for (const auto& line : r.trace)
    if (field(line, "missileLive") == 1) {
      launch = field(line, "frame");
      break;
    }
  ASSERT_GE(launch, 60);
  const std::string& atLaunch = *lineOfFrame(r, launch);
  EXPECT_EQ(field(atLaunch, "bombMode"), 1);
  EXPECT_EQ(field(atLaunch, "missileStep"), 1);
  EXPECT_EQ(field(atLaunch, "missileNegX"), field(atLaunch, "heliNegX"));
  EXPECT_EQ(field(atLaunch, "missileNegY"), field(atLaunch, "heliNegY"));
  const long mx = -field(atLaunch, "missileNegX");
  const long my = -field(atLaunch, "missileNegY");
  EXPECT_EQ(mx, 100);
  EXPECT_EQ(my, 190);

  // Steps 1 to 14 in the 14 frames after the launch; the impact is in the last of them.
  const long impact = launch + 14;
  ASSERT_LT(impact, kShotFrame);
  for (long f = launch + 1; f < impact; ++f) {
    const std::string* line = lineOfFrame(r, f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(field(*line, "missileStep"), f - launch + 1) << f;
    EXPECT_EQ(field(*line, "missileLive"), 1) << f;
    EXPECT_EQ(field(*line, "anyTargetDestroyed"), 0) << f;
  }
  const std::string& atImpact = *lineOfFrame(r, impact);
  EXPECT_EQ(field(atImpact, "missileLive"), 0);
  EXPECT_EQ(field(atImpact, "bombMode"), 0);
  EXPECT_EQ(field(atImpact, "missileStep"), 1);

  // The impact point: the centre of "b4.vcx" (32 x 32 at step 8) drawn 140 rows above the release
  // point, its last band at screen row MY - 140 - 4 - 5, last column at MX + 4 + 64.
  const long row = my - 140 - 4 - 5 + 2;
  const long col = mx + 4 + 64 - 2;
  const long window = field(*lineOfFrame(r, impact - 1), "scrollRow");  // R during that frame
  int hit = 0;
  for (int k = 1; k <= kTargets && hit == 0; ++k)
    if (targetTop(k) - window < row && row < targetTop(k) + kTargetRows - window &&
        kTargetLeft < col && col < kTargetRight)
      hit = k;
  ASSERT_NE(hit, 0) << "the stacked targets should cover row " << row + window;
  std::vector<long> want(kTargets, 0);
  want[size_t(hit - 1)] = 1;
  EXPECT_EQ(destroyedFlags(atImpact), want);
  EXPECT_EQ(field(atImpact, "anyTargetDestroyed"), 1);
  EXPECT_EQ(field(atImpact, "lastTargetHit"), hit);

  // The explosion runs three more frames; the target stays destroyed to the end.
  EXPECT_EQ(field(atImpact, "targetBlastActive"), 1);
  EXPECT_EQ(field(*lineOfFrame(r, impact + 1), "targetBlastActive"), 1);
  EXPECT_EQ(field(*lineOfFrame(r, impact + 2), "targetBlastActive"), 0);
  EXPECT_EQ(destroyedFlags(r.trace.back()), want);

  // Smoke over the target in a later frame, at half size with its middle row on the target's top
  // row: 16 x 16 pixels from column left + 1 and from row top - R - 32 div 4 + 1.
  const long shotWindow = field(*lineOfFrame(r, kShotFrame - 1), "scrollRow");
  const int smokeTop = static_cast<int>(targetTop(hit) - shotWindow - 8 + 1);
  ASSERT_GT(targetTop(hit), shotWindow);
  ASSERT_LT(targetTop(hit), shotWindow + 190);
  std::string error;
  const auto img = platform::readPng(shot, error);
  ASSERT_TRUE(img.has_value()) << error;
  const SmokeCount smoke = countSmoke(*img, smokeTop, kTargetLeft + 1, 16, 16);
  EXPECT_GE(smoke.inside, 200);  // the enemy craft may cover part of it
  EXPECT_EQ(smoke.total, smoke.inside);
}

}  // namespace
}  // namespace zx
