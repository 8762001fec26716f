// The program's globals, in one context object: everything that lives for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "input/keyboard.h"
#include "input/timer_service.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zx {

struct Sortie;

// One ground-target rectangle of the zone file: five 16-bit words, as stored.
struct ZoneTarget {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;
  uint16_t spare = 0;
};

using Palette = std::array<uint8_t, 768>;

// How the flight as kept changed at a frame boundary: rewound to the end of frame N, saved in
// slot N, or slot N loaded.
enum class FlightChange : uint8_t { Rewound, Saved, Loaded };

constexpr int kZoneTargetCount = 20;

// The globals that are plain values: kept with a flight as they are (see FlightState).
struct GameValues {
  uint8_t heliLost = 0;
  uint8_t soundOn = 0;
  uint8_t quitRequested = 0;
  std::string lossMessage;
  int16_t mouseX = 0;
  int16_t mouseY = 0;
  std::array<ZoneTarget, kZoneTargetCount + 1> zoneTargets{};  // 1-based; [0] unused
  Palette gamePalette{};
  Palette fadeTable{};
  uint8_t mousePresent = 0;
};

struct Game : GameValues {
  explicit Game(platform::Machine& m) : machine(m), keyboard(m) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  platform::Machine& machine;

  KeyboardService keyboard;
  TimerService timer;

  // Called at the end of every frame of the game loop, after its last step (the trace).
  std::function<void(const Sortie&)> onFrameEnd;
  // The quick save's file (empty: the save is kept for the run only) and the program's version
  // it is marked with.
  std::string quickSavePath;
  std::string programVersion;
  // Whether the end of the game writes the flight's progress after the read-me, and the frames a
  // second its time flown counts at.
  bool progressSummary = false;
  uint32_t progressFps = 30;

  // Called when the flight as kept changes (the trace then drops or takes back its lines).
  std::function<void(FlightChange, uint32_t)> onFlightChange;
  // Called by the missing-file stop before it waits for its key, with the open that failed (the
  // program's note on standard error of which file it was and where it was looked for).
  std::function<void(const platform::FailedOpen&)> onMissingFile;
};

}  // namespace zx
