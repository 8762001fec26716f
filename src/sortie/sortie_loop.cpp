#include "sortie/sortie_loop.h"

#include <algorithm>

#include "input/mouse.h"
#include "objects/enemies.h"
#include "objects/hazards.h"
#include "objects/sound_effects.h"
#include "objects/targets.h"
#include "objects/weapons.h"
#include "objects/zone_file.h"
#include "platform/program_end.h"
#include "shell/game.h"
#include "shell/menu.h"
#include "sortie/helicopter.h"
#include "sortie/key_commands.h"
#include "sortie/sortie.h"
#include "video/palette.h"
#include "video/pictures.h"

namespace zx {

namespace {
constexpr uint32_t kWindowBytes = 64000;

uint16_t terrainHeight(const Sortie& so) {
  return so.terrain.height;
}
int32_t startRow(const Sortie& so) {
  return static_cast<int32_t>(terrainHeight(so) / 2u + 50u);
}
// An exclusive window lo < R < hi; the bounds are 16-bit unsigned values.
bool inWindow(int32_t r, uint16_t lo, uint16_t hi) {
  return r > lo && r < hi;
}
uint32_t terrainOffset(int32_t row) {
  return static_cast<uint32_t>(row * 320 + 4);
}

void advanceCounters(Sortie& so) {
  so.frameCounter = static_cast<int16_t>(so.frameCounter + 1);
  if (so.frameNumber % 10 == 0) so.enemyTravel = static_cast<int16_t>(so.enemyTravel + 1);
  // The craft's drawings push the travel on as well: it goes back to 1 in every frame.
  if (so.enemyTravel > 200) so.enemyTravel = 1;
  so.launcherTravel = static_cast<int16_t>(so.launcherTravel + 1);
  so.frameNumber = static_cast<int16_t>(so.frameNumber + 1);
  if (so.frameNumber > static_cast<int32_t>(terrainHeight(so))) so.frameNumber = 1;
}

void runTargetExplosions(Sortie& so) {
  Game& g = so.game;
  if (so.anyTargetDestroyed) {
    DrawSmokeOverTargets(so);
    if (so.frameNumber % 100 == 0) {
      DrawTargetBlast(so, so.targetBlastFrame, g.zoneTargets[so.lastTargetHit]);
      PlayBlastNoise(so);
      DrawTargetBlast(so, so.targetBlastFrame, g.zoneTargets[so.lastTargetHit]);
    }
    so.targetBlastFrame = static_cast<uint8_t>(so.targetBlastFrame + 1);
    if (so.targetBlastFrame > 3) so.targetBlastFrame = 1;
  }
  if (so.targetBlastActive) {
    DrawTargetBlast(so, so.targetBlastFrame, g.zoneTargets[so.lastTargetHit]);
    so.targetBlastFrame = static_cast<uint8_t>(so.targetBlastFrame + 1);
    if (so.targetBlastFrame > 3) so.targetBlastActive = 0;
    PlayBlastNoise(so);
  }
}

void runClouds(Sortie& so) {
  Game& g = so.game;
  const int32_t r = so.scrollRow;
  const int16_t low = static_cast<int16_t>(r);
  if (r > 1 && r < 600) {
    if (so.frameCounter == 200) so.launcherTravel = static_cast<int16_t>(so.launcherTravel + 2);
    if (so.launcherTravel > 320) so.launcherTravel = 1;
    if (so.frameCounter >= 320) so.frameCounter = 1;
    so.artilleryLive = 0;
    DrawClouds(so, 6, so.frameCounter, low);
  }
  if (r > 600 && r < 1200) {
    if (so.frameCounter == 200)
      so.launcherTravel = static_cast<int16_t>(so.launcherTravel + g.machine.random(20));
    if (so.launcherTravel > 200) so.launcherTravel = 1;
    if (so.frameCounter == 320) so.frameCounter = 1;
    DrawClouds(so, 8, so.frameCounter, low);
  }
}

void runLauncher(Sortie& so) {
  const uint16_t h = terrainHeight(so);
  if (so.launcherHit) so.launcherBlastStep = static_cast<uint8_t>(so.launcherBlastStep + 1);
  const uint16_t lo = static_cast<uint16_t>(h / 4u);
  if (!so.game.heliLost && inWindow(so.scrollRow, lo, static_cast<uint16_t>(lo + 200u))) {
    if (so.launcherBlastStep < 3)
      DrawGroundToAir(so, static_cast<int16_t>(so.heliScale - 2),
                      static_cast<int16_t>(10 * so.launcherTravel));
    if (so.launcherBlastStep > 20) {
      so.launcherHit = 0;
      so.launcherBlastStep = 1;
    }
  }
}

void runArtillery(Sortie& so) {
  auto& m = so.game.machine;
  const uint16_t h = terrainHeight(so);
  auto rnd = [&m](uint16_t n) { return static_cast<int16_t>(m.random(n)); };
  auto cloud = [&so](uint16_t s, int32_t a, int32_t b) {
    DrawClouds(so, s, static_cast<int16_t>(a), static_cast<int16_t>(b));
  };
  if (so.scrollRow > 100 && so.scrollRow < 150) {
    so.artilleryLive = 1;
    // The random values are drawn in the order they are written.
    int32_t a = so.heliNegY + rnd(80);
    cloud(20, a, so.heliNegX + rnd(80));
    a = so.heliNegY + rnd(60);
    cloud(30, a, so.heliNegX + rnd(50));
    a = so.heliNegY + rnd(50);
    cloud(20, a, so.heliNegX + rnd(60));
    so.artilleryLive = 0;
  }
  const uint16_t half = static_cast<uint16_t>(h / 2u);
  if (inWindow(so.scrollRow, static_cast<uint16_t>(half - 300u),
               static_cast<uint16_t>(half - 100u))) {
    so.artilleryLive = 1;
    int32_t a = rnd(80) + 80;
    cloud(20, a, rnd(80) + 60);
    a = rnd(60) + 60;
    cloud(30, a, rnd(50) + 70);
    a = rnd(50) + 40;
    cloud(20, a, rnd(60) + 40);
    so.artilleryLive = 0;
  }
  if (so.scrollRow > 300 && so.scrollRow < 350) FireFlak(so);
}

void runBlastSequence(Sortie& so) {
  Game& g = so.game;
  if (g.heliLost) so.blastSequence = 1;
  if (!so.blastSequence) return;
  DrawBlastSequence(so, so.crashStep);
  so.crashStep = static_cast<int16_t>(so.crashStep + 1);
  const int16_t c = so.crashStep;
  if (c < 8) so.enemyDepthBias = 0;
  if (c < 25) PlayBlastNoise(so);
  if (c >= 8 && c <= 13) so.enemyDepthBias = static_cast<int16_t>(so.enemyDepthBias + 1);
  if (c >= 15 && c <= 17) so.enemyDepthBias = static_cast<int16_t>(so.enemyDepthBias - 1);
  if (c > 30) {
    so.blastSequence = 0;
    if (g.heliLost) {
      ShowLossMessage(so);
      so.takeoffZoom = 25;
      so.scrollRow = startRow(so);
      g.heliLost = 0;
      so.takeoffPhase = 1;
      so.heliScale = 8;
    }
    so.enemyDepthBias = 0;
    so.crashStep = 1;
    so.enemyWave = static_cast<uint8_t>(so.enemyWave + 1);
    if (so.enemyWave == 9) so.enemyWave = 1;
  }
}

// The boxes and points the frame's tests used, completed with the helicopter, its gun muzzle, the
// enemy and launcher boxes the weapons test and the ground targets at the scroll row of the frame.
void publishHitBoxes(Sortie& so) {
  platform::HitBoxes& b = so.hitBoxes;
  b.valid = true;
  b.heli = {so.heliLeft, so.heliTop, so.heliRight, so.heliBottom};
  b.muzzle = {so.gunOrigin % 320, so.gunOrigin / 320};
  const int16_t box = static_cast<int16_t>(so.enemyOffset);  // as the weapons read it
  const int32_t ey = box / 320, ex = box % 320;
  b.enemy = {ex, ey, ex + static_cast<int16_t>(so.enemyCols),
             ey + static_cast<int16_t>(so.enemyRows)};
  const int32_t s = so.enemyDepth + so.enemyDepthBias;
  b.enemySameLevel = s == so.heliScale - 4;
  b.enemyGunLevel = so.heliScale - 6 < s && s < so.heliScale - 2;
  b.launcher = {static_cast<int16_t>(so.launcherLeft), static_cast<int16_t>(so.launcherTop),
                static_cast<int16_t>(so.launcherRight), static_cast<int16_t>(so.launcherBottom)};
  for (int k = 1; k <= kZoneTargetCount; ++k) {
    const ZoneTarget& t = so.game.zoneTargets[static_cast<size_t>(k)];
    b.targets[static_cast<size_t>(k - 1)] = {
        {t.left, static_cast<int32_t>(t.top) - so.scrollRow, t.right,
         static_cast<int32_t>(t.bottom) - so.scrollRow},
        so.targetDestroyed[static_cast<size_t>(k)] != 0};
  }
  so.game.machine.setHitBoxes(b);
}

void present(Sortie& so) {
  auto& m = so.game.machine;
  publishHitBoxes(so);
  std::copy_n(so.frameBuffer, so.terrainReadCount, m.video().bytes.begin());
  m.releaseFrame();
  so.frameBuffer = nullptr;
  m.framePresented();
}

}  // namespace

void ScrollTerrain(Sortie& so) {
  const uint16_t h = terrainHeight(so);
  so.scrollRow -= so.scrollSpeed;
  const uint16_t last = static_cast<uint16_t>(h - 320u);
  if (so.scrollRow > static_cast<int32_t>(last)) so.scrollRow = 1;
  if (so.scrollRow < 1) so.scrollRow = last;
}

namespace {

void reposition(Sortie& so) {
  auto& files = so.game.machine.files();
  const int64_t limit = static_cast<int64_t>(files.fileSize(so.terrain.file)) - 64768;
  if (static_cast<int64_t>(so.scrollRow) * 320 + 4 < limit) {
    files.seekFile(so.terrain.file, static_cast<int32_t>(terrainOffset(so.scrollRow)));
    files.seekFile(so.heli.file, 4);
  }
}
}  // namespace

int16_t heliDrawnHeight(const Sortie& so) {
  return static_cast<int16_t>(static_cast<int16_t>(so.heli.height) / so.heliScale);
}
int16_t heliDrawnWidth(const Sortie& so) {
  return static_cast<int16_t>(static_cast<int16_t>(so.heli.width) / so.heliScale);
}

void StartSortie(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  SetMouseXRange(g, -1500, 10000);
  SetMouseYRange(g, -1500, 3000);
  g.heliLost = 0;
  g.quitRequested = 0;
  g.soundOn = 1;
  m.randomize();
  g.gamePalette.fill(0);
  SetDacPalette(g, g.gamePalette);
  LoadPaletteFile(g, g.gamePalette, "tt5.pal");
  FadeIn(g, 40, g.gamePalette);
  if (!LoadZoneFile(g, "tt8.zon")) {
    m.graph().closeGraph();
    g.keyboard.remove();
    m.writeText("Wrong Zone File");
    platform::halt(1);
  }
  OpenTerrainFile(so, "tt8.vcx", false);
  OpenHeliFrameFile(so, "orbc62.vcx", false);
  m.graph().setTextStyle(0, 0, 0);
  m.randomize();
  so.takeoffZoom = 25;
  so.scrollRow = startRow(so);
  so.takeoffPhase = 1;
  m.files().seekFile(so.terrain.file, static_cast<int32_t>(terrainOffset(so.scrollRow)));
  so.frameNumber = 1;
  so.lostToArtillery = so.lostToCollision = so.lostToFlak = so.lostToMissile = 0;
}

bool RunFrame(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  advanceCounters(so);
  so.hitBoxes = {};
  so.frameBuffer = m.allocateFrame();
  so.terrainReadCount = static_cast<uint16_t>(
      m.files().readBlockCounted(so.terrain.file, so.frameBuffer, kWindowBytes));
  if (so.takeoffPhase) TakeoffStep(so);
  if (so.missileLive) AdvanceMissile(so);
  if (so.rocketsLive) AdvanceRockets(so);
  runTargetExplosions(so);
  if (so.blastSequence && so.crashStep < 25) PlayBlastNoise(so);
  if (!so.blastSequence && so.enemyDepth + so.enemyDepthBias >= so.heliScale) RunEnemyWaves(so);
  AnimateAndDrawHelicopter(so);
  runClouds(so);
  runLauncher(so);
  if (!so.blastSequence && so.enemyDepth + so.enemyDepthBias < so.heliScale) RunEnemyWaves(so);
  runArtillery(so);
  if (so.gunFiring) FireGunBurst(so);
  runBlastSequence(so);
  present(so);
  ScrollTerrain(so);
  SteerHelicopter(so);
  if (g.keyboard.keyEventPending()) RunKeyCommands(so);
  reposition(so);
  if (g.onFrameEnd) g.onFrameEnd(so);
  return !g.quitRequested;
}

void EndSortie(Sortie& so) {
  auto& files = so.game.machine.files();
  files.closeFile(so.terrain.file);
  files.closeFile(so.heli.file);
}

void RunSortie(Game& game) {
  Sortie so(game);
  StartSortie(so);
  while (RunFrame(so)) {
  }
  EndSortie(so);
}

}  // namespace zx
