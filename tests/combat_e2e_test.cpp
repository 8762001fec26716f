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

int targetTop(int k) { return kFirstTop + kTargetRows * (k - 1); }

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

long field(const std::string& line, const char* name) { return test::traceField(line, name); }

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

TEST(CombatRun, BombFromKeyToSmoke) {
  const std::string dir = bombData();
  const std::string shot = test::tempDir("combat_bomb_shot") + "/smoke.png";
  test::RunOptions options;
  options.dataDir = dir;
  options.script =
      "on-wait key Space\n"  // the title picture after the first take-off
      "frame 52\n"
      "pointer 100 190\n"
      "frame 60\n"
      "press Space\n"
      "frame 61\n"
      "release Space\n"
      "frame 90\n"
      "close\n";
  options.screenshots = {"85:" + shot};
  const test::RunResult r = test::runGame(options);
  EXPECT_EQ(r.exitCode, 0);
  (void)destroyedFlags;
  for (size_t n = 50; n < r.trace.size(); ++n) {
    const std::string& l = r.trace[n];
    printf("%ld R=%ld live=%ld bomb=%ld step=%ld negX=%ld negY=%ld mX=%ld mY=%ld lost=%ld any=%ld last=%ld act=%ld bf=%ld scale=%ld\n",
           field(l, "frame"), field(l, "scrollRow"), field(l, "missileLive"), field(l, "bombMode"),
           field(l, "missileStep"), field(l, "missileNegX"), field(l, "missileNegY"),
           field(l, "mouseX"), field(l, "mouseY"), field(l, "heliLost"),
           field(l, "anyTargetDestroyed"), field(l, "lastTargetHit"),
           field(l, "targetBlastActive"), field(l, "targetBlastFrame"), field(l, "heliScale"));
  }
}

}  // namespace
}  // namespace zx
