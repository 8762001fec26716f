// The state of the game loop, shared by every object routine: one record for one call of the
// game, handed by reference to everything that draws or tests an object.
#pragma once

#include <array>
#include <cstdint>

#include "game/file_slot.h"
#include "platform/hit_boxes.h"

namespace zx {

struct Game;

constexpr uint32_t kRowBufferBytes = 16386;

struct Sortie {
  explicit Sortie(Game& g) : game(g) {}
  Sortie(const Sortie&) = delete;
  Sortie& operator=(const Sortie&) = delete;

  Game& game;

  // File slots (terrain and helicopter stay open for the whole game).
  FileSlot terrain;  // terrainFile, terrainWidth, terrainHeight
  FileSlot heli;     // heliFile, heliWidth, heliHeight
  FileSlot sprite;   // spriteFile, spriteWidth, spriteHeight
  FileSlot blast;    // blastFile, blastWidth, blastHeight

  uint8_t* frameBuffer = nullptr;  // 65,536 writable bytes while a frame is being composed
  std::array<uint8_t, kRowBufferBytes> rowBuffer{};
  uint16_t terrainReadCount = 0;
  uint16_t readCount = 0;

  int32_t scrollRow = 0;
  int16_t scrollSpeed = 1;
  int16_t frameNumber = 1;
  int16_t frameCounter = 1;

  uint8_t takeoffPhase = 0;
  uint8_t takeoffZoom = 25;
  uint8_t takeoffClimbing = 0;
  uint8_t firstTakeoff = 1;

  int16_t heliScale = 4;
  int16_t heliNegX = 0;
  int16_t heliNegY = 0;
  uint8_t heliFrameIndex = 1;
  uint16_t heliLastOffset = 0;
  uint16_t heliLeft = 0;
  uint16_t heliTop = 0;
  uint16_t heliRight = 0;
  uint16_t heliBottom = 0;
  uint16_t gunOrigin = 32000;
  uint8_t mouseButtons = 0;

  uint8_t gunFiring = 0;
  uint8_t bulletStep = 4;
  uint8_t rocketsLive = 0;
  uint8_t rocketStep = 4;
  uint8_t missileLive = 0;
  uint8_t bombMode = 0;
  uint8_t missileStep = 1;
  int16_t missileNegX = 32000;
  int16_t missileNegY = 32000;

  uint8_t enemyWave = 1;
  int16_t enemyDepth = 4;
  int16_t enemyDepthBias = 0;
  int16_t enemyDrift = 1;
  int16_t enemyTravel = 1;
  uint8_t enemyRowDrift = 1;
  uint8_t enemyColDrift = 1;
  uint8_t tankMode = 0;
  uint16_t enemyOffset = 1;
  uint16_t enemyRows = 0;
  uint16_t enemyCols = 0;
  uint16_t enemyAnchor = 0;
  uint16_t enemyLastOffset = 0;

  uint8_t blastSequence = 0;
  int16_t crashStep = 1;
  uint8_t crashScale = 0;

  std::array<uint8_t, 21> targetDestroyed{};  // 1-based; [0] unused
  uint8_t anyTargetDestroyed = 0;
  uint8_t lastTargetHit = 1;
  uint8_t targetBlastActive = 0;
  uint8_t targetBlastFrame = 1;

  uint8_t artilleryLive = 0;
  uint8_t flakStep = 9;
  uint8_t launcherHit = 0;
  uint8_t launcherBlastStep = 1;
  int16_t launcherTravel = 1;
  uint16_t launcherLeft = 0;
  uint16_t launcherTop = 0;
  uint16_t launcherRight = 0;
  uint16_t launcherBottom = 0;

  uint8_t lostToMissile = 0;
  uint8_t lostToFlak = 0;
  uint8_t lostToCollision = 0;
  uint8_t lostToArtillery = 0;

  // What the frame's hit tests used, for the hit-box view; written by the tests, never read by
  // the game.
  platform::HitBoxes hitBoxes;

  // Writes one byte of the frame at a 16-bit offset (the frame buffer holds 65,536 bytes).
  void plot(uint16_t offset, uint8_t value) { frameBuffer[offset] = value; }
};

}  // namespace zx
