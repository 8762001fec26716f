// The whole state of a flight at the end of a frame: the machine, the program's globals and the
// game loop's record. Saved, it can be restored into the same run at any later frame boundary,
// and the flight then runs on from it exactly as it ran on from there before (given the same
// input). What stays out: the host (its clock goes on), the keys held on the device, the hooks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "game/sortie.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zx {

struct FlightState {
  platform::MachineState machine;

  // Game
  uint8_t heliLost = 0;
  uint8_t soundOn = 0;
  uint8_t quitRequested = 0;
  std::string lossMessage;
  int16_t mouseX = 0;
  int16_t mouseY = 0;
  std::array<ZoneTarget, kZoneTargetCount + 1> zoneTargets{};
  Palette gamePalette{};
  Palette fadeTable{};
  uint8_t mousePresent = 0;
  KeyStateTable keys;
  bool keyboardInstalled = false;
  TimerService timer;

  // Sortie
  struct Slot {
    platform::FileMark file;
    uint16_t width = 0;
    uint16_t height = 0;
  };
  Slot terrain, heliFrame, sprite, blast;
  std::array<uint8_t, kRowBufferBytes> rowBuffer{};
  uint16_t terrainReadCount = 0;
  uint16_t readCount = 0;
  int32_t scrollRow = 0;
  int16_t scrollSpeed = 0;
  int16_t frameNumber = 0;
  int16_t frameCounter = 0;
  Helicopter helicopter;
  Weapons weapons;
  EnemyWave enemy;
  Launcher launcher;
  Targets targets;
  LossCauses lostTo;
  FlightTally tally;
  uint8_t artilleryLive = 0;
  uint8_t flakStep = 0;
  uint8_t blastSequence = 0;
  int16_t crashStep = 0;
  uint8_t crashScale = 0;
  HitMarks hitBoxes;

  uint32_t frame() const { return machine.framesPresented; }
};

// Both at a frame boundary of flight (no frame being composed, the keyboard handler installed).
void saveFlight(Sortie& so, FlightState& into);
void restoreFlight(Sortie& so, const FlightState& from);

}  // namespace zx
