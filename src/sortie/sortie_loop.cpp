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
#include "sortie/practice.h"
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
  if (so.frameNumber % 10 == 0) so.enemy.travel = wrapInt16(so.enemy.travel + 1);
  // The craft's drawings push the travel on as well: it goes back to 1 in every frame.
  if (so.enemy.travel > 200) so.enemy.travel = 1;
  so.launcher.travel = wrapInt16(so.launcher.travel + 1);
  so.frameNumber = wrapInt16(so.frameNumber + 1);
  if (so.frameNumber > static_cast<int32_t>(terrainHeight(so))) so.frameNumber = 1;
}

// The terrain window, rows R to R + 199, read straight into the frame from where the previous
// frame (or the start) left the terrain file.
void readTerrainWindow(Sortie& so) {
  auto& m = so.game.machine;
  so.frameBuffer = m.allocateFrame();
  so.terrainReadCount =
      wrapUint16(m.files().readBlockCounted(so.terrain.file, so.frameBuffer, kWindowBytes));
}

// The explosion frame over the target hit last.
void drawLastTargetBlast(Sortie& so) {
  DrawTargetBlast(so, so.targets.blastFrame, so.game.zoneTargets[so.targets.lastHit]);
}

// Smoke over every destroyed target in view, and every 100 frames the last target's explosion.
void smokeOverDestroyedTargets(Sortie& so) {
  if (!so.targets.anyDestroyed) return;
  DrawSmokeOverTargets(so);
  if (so.frameNumber % 100 == 0) {
    drawLastTargetBlast(so);
    PlayBlastNoise(so);
    drawLastTargetBlast(so);
  }
  so.targets.blastFrame = static_cast<uint8_t>(so.targets.blastFrame + 1);
  if (so.targets.blastFrame > 3) so.targets.blastFrame = 1;
}

// The explosion of a target just hit, three frames long.
void explodeHitTarget(Sortie& so) {
  if (!so.targets.blastActive) return;
  drawLastTargetBlast(so);
  so.targets.blastFrame = static_cast<uint8_t>(so.targets.blastFrame + 1);
  if (so.targets.blastFrame > 3) so.targets.blastActive = 0;
  PlayBlastNoise(so);
}

// The enemy is drawn before the helicopter when its step is not smaller (it is farther away),
// after it otherwise; never during a blast sequence.
bool enemyIsFar(const Sortie& so) {
  return so.enemy.depth + so.enemy.depthBias >= so.helicopter.scale;
}

// Clouds drifting over the first stretch of the flight, 1 < R < 600.
void driftCloudsLow(Sortie& so) {
  const int32_t r = so.scrollRow;
  if (!(r > 1 && r < 600)) return;
  if (so.frameCounter == 200) so.launcher.travel = wrapInt16(so.launcher.travel + 2);
  if (so.launcher.travel > 320) so.launcher.travel = 1;
  if (so.frameCounter >= 320) so.frameCounter = 1;
  so.artilleryLive = 0;
  DrawClouds(so, 6, so.frameCounter, wrapInt16(r));
}

// Clouds drifting over the next stretch, 600 < R < 1,200.
void driftCloudsHigh(Sortie& so) {
  const int32_t r = so.scrollRow;
  if (!(r > 600 && r < 1200)) return;
  if (so.frameCounter == 200)
    so.launcher.travel = wrapInt16(so.launcher.travel + so.game.machine.random(20));
  if (so.launcher.travel > 200) so.launcher.travel = 1;
  if (so.frameCounter == 320) so.frameCounter = 1;
  DrawClouds(so, 8, so.frameCounter, wrapInt16(r));
}

void runLauncher(Sortie& so) {
  const uint16_t h = terrainHeight(so);
  if (so.launcher.hit) so.launcher.blastStep = static_cast<uint8_t>(so.launcher.blastStep + 1);
  const uint16_t lo = wrapUint16(h / 4u);
  if (!so.game.heliLost && inWindow(so.scrollRow, lo, wrapUint16(lo + 200u))) {
    if (so.launcher.blastStep < 3)
      DrawGroundToAir(so, wrapInt16(so.helicopter.scale - 2), wrapInt16(10 * so.launcher.travel));
    if (so.launcher.blastStep > 20) {
      so.launcher.hit = 0;
      so.launcher.blastStep = 1;
    }
  }
}

int16_t randomTerm(Sortie& so, uint16_t n) {
  return wrapInt16(so.game.machine.random(n));
}

// Three artillery puffs that can hit, puff k at base + Random(range) + term on each axis (row
// term, column term); the random values are drawn in that order.
void artilleryPuffs(Sortie& so, const int32_t (&terms)[3][2], const int32_t (&base)[2]) {
  so.artilleryLive = 1;
  constexpr uint16_t kSteps[3] = {20, 30, 20};
  constexpr uint16_t ranges[3][2] = {{80, 80}, {60, 50}, {50, 60}};
  for (int k = 0; k < 3; ++k) {
    const int32_t a = base[0] + randomTerm(so, ranges[k][0]) + terms[k][0];
    const int32_t b = base[1] + randomTerm(so, ranges[k][1]) + terms[k][1];
    DrawClouds(so, kSteps[k], wrapInt16(a), wrapInt16(b));
  }
  so.artilleryLive = 0;
}

// Artillery around the helicopter, 100 < R < 150.
void artilleryNearHelicopter(Sortie& so) {
  if (!(so.scrollRow > 100 && so.scrollRow < 150)) return;
  artilleryPuffs(so, {{0, 0}, {0, 0}, {0, 0}}, {so.helicopter.negY, so.helicopter.negX});
}

// The barrage at fixed places, H div 2 - 300 < R < H div 2 - 100.
void artilleryBarrage(Sortie& so) {
  const uint16_t half = wrapUint16(terrainHeight(so) / 2u);
  if (!inWindow(so.scrollRow, wrapUint16(half - 300u), wrapUint16(half - 100u))) return;
  artilleryPuffs(so, {{80, 60}, {60, 70}, {40, 40}}, {0, 0});
}

// The progress and the hit-box view count the zone file's ground targets.
static_assert(platform::FlightProgress::kTargets == kZoneTargetCount);
static_assert(HitMarks::kTargets == kZoneTargetCount);

// The flight's progress as of this frame, for the host's view and the summary at the end.
void publishProgress(Sortie& so) {
  platform::FlightProgress p;
  p.valid = true;
  for (int k = 1; k <= kZoneTargetCount; ++k)
    if (so.targets.destroyed[static_cast<size_t>(k)]) ++p.targetsDestroyed;
  p.lost = so.tally.lost;
  p.framesFlown = so.tally.framesFlown;
  so.game.machine.setFlightProgress(p);
}

// The loss counted under the cause its message names: the last of missile, flak, collision and
// artillery that is set.
void countLoss(Sortie& so) {
  const LossCauses& c = so.lostTo;
  int cause = -1;
  if (c.missile) cause = platform::FlightProgress::Missile;
  if (c.flak) cause = platform::FlightProgress::Flak;
  if (c.collision) cause = platform::FlightProgress::Collision;
  if (c.artillery) cause = platform::FlightProgress::Artillery;
  if (cause < 0) return;
  uint16_t& n = so.tally.lost[static_cast<size_t>(cause)];
  n = wrapUint16(n + 1u);
  publishProgress(so);  // before the menu, which may end the game
}

void runBlastSequence(Sortie& so) {
  Game& g = so.game;
  if (g.heliLost) so.blastSequence = 1;
  if (!so.blastSequence) return;
  DrawBlastSequence(so, so.crashStep);
  so.crashStep = wrapInt16(so.crashStep + 1);
  const int16_t c = so.crashStep;
  if (c < 8) so.enemy.depthBias = 0;
  if (c < 25) PlayBlastNoise(so);
  if (c >= 8 && c <= 13) so.enemy.depthBias = wrapInt16(so.enemy.depthBias + 1);
  if (c >= 15 && c <= 17) so.enemy.depthBias = wrapInt16(so.enemy.depthBias - 1);
  if (c > 30) {
    so.blastSequence = 0;
    if (g.heliLost) {
      countLoss(so);
      ShowLossMessage(so.game, so.lostTo);
      so.helicopter.takeoffZoom = 25;
      so.scrollRow = startRow(so);
      g.heliLost = 0;
      so.helicopter.takeoffPhase = 1;
      so.helicopter.scale = 8;
    }
    so.enemy.depthBias = 0;
    so.crashStep = 1;
    so.enemy.wave = static_cast<uint8_t>(so.enemy.wave + 1);
    if (so.enemy.wave == 9) so.enemy.wave = 1;
  }
}

// The boxes and points the frame's tests used, completed with the helicopter, its gun muzzle, the
// enemy and launcher boxes the weapons test and the ground targets at the scroll row of the frame.
void publishHitBoxes(Sortie& so) {
  HitMarks& b = so.hitBoxes;
  b.valid = true;
  b.heli = {so.helicopter.left, so.helicopter.top, so.helicopter.right, so.helicopter.bottom};
  b.muzzle = {so.helicopter.gunOrigin % 320, so.helicopter.gunOrigin / 320};
  const int16_t box = wrapInt16(so.enemy.offset);  // as the weapons read it
  const int32_t ey = box / 320, ex = box % 320;
  b.enemy = {ex, ey, ex + wrapInt16(so.enemy.cols), ey + wrapInt16(so.enemy.rows)};
  const int32_t s = so.enemy.depth + so.enemy.depthBias;
  b.enemySameLevel = s == so.helicopter.scale - 4;
  b.enemyGunLevel = so.helicopter.scale - 6 < s && s < so.helicopter.scale - 2;
  b.launcher = {wrapInt16(so.launcher.left), wrapInt16(so.launcher.top),
                wrapInt16(so.launcher.right), wrapInt16(so.launcher.bottom)};
  for (int k = 1; k <= kZoneTargetCount; ++k) {
    const ZoneTarget& t = so.game.zoneTargets[static_cast<size_t>(k)];
    b.targets[static_cast<size_t>(k - 1)] = {
        {t.left, static_cast<int32_t>(t.top) - so.scrollRow, t.right,
         static_cast<int32_t>(t.bottom) - so.scrollRow},
        so.targets.destroyed[static_cast<size_t>(k)] != 0};
  }
  so.game.machine.setHitBoxes(hitShapes(b));
}

void present(Sortie& so) {
  auto& m = so.game.machine;
  publishHitBoxes(so);
  publishProgress(so);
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
    files.seekFile(so.heliFrame.file, 4);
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
  so.helicopter.takeoffZoom = 25;
  so.scrollRow = startRow(so);
  so.helicopter.takeoffPhase = 1;
  m.files().seekFile(so.terrain.file, static_cast<int32_t>(terrainOffset(so.scrollRow)));
  so.frameNumber = 1;
  so.lostTo.artillery = so.lostTo.collision = so.lostTo.flak = so.lostTo.missile = 0;
}

// The frame's 24 steps, in their order. R is scrollRow; only steps 3, 20 and 21 move it.
bool RunFrame(Sortie& so) {
  Game& g = so.game;
  // 1. The counters that pace the frame, the enemy and the launcher.
  advanceCounters(so);
  ++so.tally.framesFlown;
  // The hit-box view's record of the frame starts empty.
  so.hitBoxes = {};
  // 2. The terrain window into the frame.
  readTerrainWindow(so);
  // 3. The take-off zoom.
  if (so.helicopter.takeoffPhase) TakeoffStep(so);
  // 4. The missile or bomb, then the rockets.
  if (so.weapons.missileLive) AdvanceMissile(so);
  if (so.weapons.rocketsLive) AdvanceRockets(so);
  // 5. Smoke over the destroyed targets.
  smokeOverDestroyedTargets(so);
  // 6. The explosion of a target just hit.
  explodeHitTarget(so);
  // 7. The noise of the blast sequence's first steps.
  if (so.blastSequence && so.crashStep < 25) PlayBlastNoise(so);
  // 8. A far enemy, under the helicopter.
  if (!so.blastSequence && enemyIsFar(so)) RunEnemyWaves(so);
  // 9. The helicopter.
  AnimateAndDrawHelicopter(so);
  // 10. and 11. Drifting clouds.
  driftCloudsLow(so);
  driftCloudsHigh(so);
  // 12. The ground-to-air launcher.
  runLauncher(so);
  // 13. A near enemy, over the helicopter.
  if (!so.blastSequence && !enemyIsFar(so)) RunEnemyWaves(so);
  // 14. Artillery around the helicopter.
  artilleryNearHelicopter(so);
  // 15. The artillery barrage.
  artilleryBarrage(so);
  // 16. Flak.
  if (so.scrollRow > 300 && so.scrollRow < 350) FireFlak(so);
  // 17. The gun.
  if (so.weapons.gunFiring) FireGunBurst(so);
  // 18. The blast sequence, and after a loss the menu and a new take-off.
  runBlastSequence(so);
  // 19. The frame onto the screen.
  present(so);
  // 20. The terrain window moves.
  ScrollTerrain(so);
  // 21. Steering.
  SteerHelicopter(so);
  // 22. The key commands.
  if (g.keyboard.keyEventPending()) RunKeyCommands(so);
  // 23. The terrain file to the next window.
  reposition(so);
  if (g.onFrameEnd) g.onFrameEnd(so);
  // 24. The loop ends after Quit.
  return !g.quitRequested;
}

void EndSortie(Sortie& so) {
  auto& files = so.game.machine.files();
  files.closeFile(so.terrain.file);
  files.closeFile(so.heliFrame.file);
}

void RunSortie(Game& game) {
  Sortie so(game);
  StartSortie(so);
  Practice practice(so);
  while (RunFrame(so)) practice.frameBoundary();
  EndSortie(so);
}

}  // namespace zx
