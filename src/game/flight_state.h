// The whole state of a flight at the end of a frame: the machine, the program's globals and the
// game loop's record. Saved, it can be restored into the same run at any later frame boundary,
// and the flight then runs on from it exactly as it ran on from there before (given the same
// input). What stays out: the host (its clock goes on), the keys held on the device, the hooks.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/sortie.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zx {

struct FlightState {
  platform::MachineState machine;

  // Game
  GameValues game;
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
  SortieValues sortie;

  uint32_t frame() const { return machine.framesPresented; }
};

// Both at a frame boundary of flight (no frame being composed, the keyboard handler installed).
void saveFlight(Sortie& so, FlightState& into);
void restoreFlight(Sortie& so, const FlightState& from);

}  // namespace zx
