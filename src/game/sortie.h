// The state of the game loop, shared by every object routine: one record for one call of the
// game, handed by reference to everything that draws or tests an object. Its fields are grouped
// by what they belong to (the helicopter, the weapons, the enemy wave, the launcher, the ground
// targets, the causes of a loss), so a routine that needs one group takes only that; the trace
// keeps one flat name a field.
#pragma once

#include <array>
#include <cstdint>

#include "game/file_slot.h"
#include "game/hit_marks.h"
#include "platform/flight_progress.h"

namespace zx {

struct Game;

constexpr uint32_t kRowBufferBytes = 16386;

// The player's helicopter: the take-off, its step and position, its animation, its box and the
// steering's buttons.
struct Helicopter {
  uint8_t takeoffPhase = 0;
  uint8_t takeoffZoom = 25;
  uint8_t takeoffClimbing = 0;
  uint8_t firstTakeoff = 1;

  int16_t scale = 4;  // the drawing step: larger is lower, drawn larger
  int16_t negX = 0;   // -mouseX
  int16_t negY = 0;   // -mouseY
  uint8_t frameIndex = 1;
  uint16_t lastOffset = 0;
  uint16_t left = 0;  // the box, exclusive on every side
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;
  uint16_t gunOrigin = 32000;
  uint8_t mouseButtons = 0;
};

// The gun, the rockets and the missile or bomb.
struct Weapons {
  uint8_t gunFiring = 0;
  uint8_t bulletStep = 4;
  uint8_t rocketsLive = 0;
  uint8_t rocketStep = 4;
  uint8_t missileLive = 0;
  uint8_t bombMode = 0;
  uint8_t missileStep = 1;
  int16_t missileNegX = 32000;
  int16_t missileNegY = 32000;
};

// The enemy craft of the current wave: its depth, its drift and travel, and the box its last
// drawing left.
struct EnemyWave {
  uint8_t wave = 1;
  int16_t depth = 4;
  int16_t depthBias = 0;
  int16_t drift = 1;
  int16_t travel = 1;
  uint8_t rowDrift = 1;
  uint8_t colDrift = 1;
  uint8_t tankMode = 0;
  uint16_t offset = 1;
  uint16_t rows = 0;
  uint16_t cols = 0;
  uint16_t anchor = 0;
  uint16_t lastOffset = 0;
};

// The ground-to-air launcher: hit and exploding, its travel and its box.
struct Launcher {
  uint8_t hit = 0;
  uint8_t blastStep = 1;
  int16_t travel = 1;
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;
};

// The ground targets destroyed so far and the explosion of the last one hit.
struct Targets {
  std::array<uint8_t, 21> destroyed{};  // 1-based; [0] unused
  uint8_t anyDestroyed = 0;
  uint8_t lastHit = 1;
  uint8_t blastActive = 0;
  uint8_t blastFrame = 1;
};

// What brought the helicopter down, for the loss message: the last one set names it.
struct LossCauses {
  uint8_t missile = 0;
  uint8_t flak = 0;
  uint8_t collision = 0;
  uint8_t artillery = 0;
};

// What the flight has come to so far, for the progress view: the helicopters lost by the cause the
// loss message named (missile, flak, collision, artillery) and the frames flown. Counted by the
// game loop, never read by the game.
struct FlightTally {
  std::array<uint16_t, platform::FlightProgress::kCauses> lost{};
  uint32_t framesFlown = 0;
};

// The game loop's record that is plain values (all but its files and the frame being composed):
// kept with a flight as it is (see FlightState).
struct SortieValues {
  std::array<uint8_t, kRowBufferBytes> rowBuffer{};
  uint16_t terrainReadCount = 0;
  uint16_t readCount = 0;

  // The terrain window and the frame counters.
  int32_t scrollRow = 0;
  int16_t scrollSpeed = 1;
  int16_t frameNumber = 1;
  int16_t frameCounter = 1;

  Helicopter helicopter;
  Weapons weapons;
  EnemyWave enemy;
  Launcher launcher;
  Targets targets;
  LossCauses lostTo;
  FlightTally tally;

  // The hazards and the blast sequence.
  uint8_t artilleryLive = 0;
  uint8_t flakStep = 9;
  uint8_t blastSequence = 0;
  int16_t crashStep = 1;
  uint8_t crashScale = 0;

  // What the frame's hit tests used, for the hit-box view; written by the tests, never read by
  // the game.
  HitMarks hitBoxes;
};

struct Sortie : SortieValues {
  explicit Sortie(Game& g) : game(g) {}
  Sortie(const Sortie&) = delete;
  Sortie& operator=(const Sortie&) = delete;

  Game& game;

  // File slots (terrain and helicopter stay open for the whole game).
  FileSlot terrain;    // terrainFile, terrainWidth, terrainHeight
  FileSlot heliFrame;  // heliFile, heliWidth, heliHeight
  FileSlot sprite;     // spriteFile, spriteWidth, spriteHeight
  FileSlot blast;      // blastFile, blastWidth, blastHeight

  uint8_t* frameBuffer = nullptr;  // 65,536 writable bytes while a frame is being composed

  // Writes one byte of the frame at a 16-bit offset (the frame buffer holds 65,536 bytes).
  void plot(uint16_t offset, uint8_t value) { frameBuffer[offset] = value; }
};

}  // namespace zx
