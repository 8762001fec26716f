#include "sortie/sortie_loop.h"

#include <algorithm>

#include "game/game.h"
#include "game/sortie.h"
#include "input/mouse.h"
#include "objects/enemies.h"
#include "objects/hazards.h"
#include "objects/sound_effects.h"
#include "objects/targets.h"
#include "objects/weapons.h"
#include "objects/zone_file.h"
#include "platform/program_end.h"
#include "platform/wrap16.h"
#include "screens/menu.h"
#include "sortie/helicopter.h"
#include "sortie/key_commands.h"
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
  return static_cast<uint32_t>(screenOffset(row, 4));
}

void advanceCounters(Sortie& so) {
  so.frameCounter = wrapInt16(so.frameCounter + 1);
  if (so.frameNumber % 10 == 0) so.enemyTravel = wrapInt16(so.enemyTravel + 1);
  // The craft's drawings push the travel on as well: it goes back to 1 in every frame.
  if (so.enemyTravel > 200) so.enemyTravel = 1;
  so.launcherTravel = wrapInt16(so.launcherTravel + 1);
  so.frameNumber = wrapInt16(so.frameNumber + 1);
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
  const int16_t low = wrapInt16(r);
  if (r > 1 && r < 600) {
    if (so.frameCounter == 200) so.launcherTravel = wrapInt16(so.launcherTravel + 2);
    if (so.launcherTravel > 320) so.launcherTravel = 1;
    if (so.frameCounter >= 320) so.frameCounter = 1;
    so.artilleryLive = 0;
    DrawClouds(so, 6, so.frameCounter, low);
  }
  if (r > 600 && r < 1200) {
    if (so.frameCounter == 200)
      so.launcherTravel = wrapInt16(so.launcherTravel + g.machine.random(20));
    if (so.launcherTravel > 200) so.launcherTravel = 1;
    if (so.frameCounter == 320) so.frameCounter = 1;
    DrawClouds(so, 8, so.frameCounter, low);
  }
}

void runLauncher(Sortie& so) {
  const uint16_t h = terrainHeight(so);
  if (so.launcherHit) so.launcherBlastStep = static_cast<uint8_t>(so.launcherBlastStep + 1);
  const uint16_t lo = wrapUint16(h / 4u);
  if (!so.game.heliLost && inWindow(so.scrollRow, lo, wrapUint16(lo + 200u))) {
    if (so.launcherBlastStep < 3)
      DrawGroundToAir(so, wrapInt16(so.heliScale - 2), wrapInt16(10 * so.launcherTravel));
    if (so.launcherBlastStep > 20) {
      so.launcherHit = 0;
      so.launcherBlastStep = 1;
    }
  }
}

void runArtillery(Sortie& so) {
  auto& m = so.game.machine;
  const uint16_t h = terrainHeight(so);
  auto rnd = [&m](uint16_t n) { return wrapInt16(m.random(n)); };
  auto cloud = [&so](uint16_t s, int32_t a, int32_t b) {
    DrawClouds(so, s, wrapInt16(a), wrapInt16(b));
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
  const uint16_t half = wrapUint16(h / 2u);
  if (inWindow(so.scrollRow, wrapUint16(half - 300u), wrapUint16(half - 100u))) {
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
  so.crashStep = wrapInt16(so.crashStep + 1);
  const int16_t c = so.crashStep;
  if (c < 8) so.enemyDepthBias = 0;
  if (c < 25) PlayBlastNoise(so);
  if (c >= 8 && c <= 13) so.enemyDepthBias = wrapInt16(so.enemyDepthBias + 1);
  if (c >= 15 && c <= 17) so.enemyDepthBias = wrapInt16(so.enemyDepthBias - 1);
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

void present(Sortie& so) {
  auto& m = so.game.machine;
  std::copy_n(so.frameBuffer, so.terrainReadCount, m.video().bytes.begin());
  m.releaseFrame();
  so.frameBuffer = nullptr;
  m.framePresented();
}

}  // namespace

void ScrollTerrain(Sortie& so) {
  const uint16_t h = terrainHeight(so);
  so.scrollRow -= so.scrollSpeed;
  const uint16_t last = wrapUint16(h - 320u);
  if (so.scrollRow > static_cast<int32_t>(last)) so.scrollRow = 1;
  if (so.scrollRow < 1) so.scrollRow = last;
}

namespace {

void reposition(Sortie& so) {
  auto& files = so.game.machine.files();
  const int64_t limit = static_cast<int64_t>(files.fileSize(so.terrain.file)) - 64768;
  if (static_cast<int64_t>(so.scrollRow) * platform::kScreenWidth + 4 < limit) {
    files.seekFile(so.terrain.file, static_cast<int32_t>(terrainOffset(so.scrollRow)));
    files.seekFile(so.heli.file, 4);
  }
}
}  // namespace

void StartSortie(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  SetMouseXRange(g.machine, -1500, 10000);
  SetMouseYRange(g.machine, -1500, 3000);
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
  so.frameBuffer = m.allocateFrame();
  so.terrainReadCount =
      wrapUint16(m.files().readBlockCounted(so.terrain.file, so.frameBuffer, kWindowBytes));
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
