// The quick save as a file: a flight (FlightState) written as text lines, so that it is read by
// the program's one input rule (a regular file, line by line, every line bounded):
//
//   zephraxon quick save 1            the format
//   program VERSION LAYOUT            the program's version and the size of its flight record
//   data CHECK                        FNV-1a of the data files it was made with (names and bytes)
//   bytes N                           the length of the flight's bytes
//   HEX...                            the bytes, 1,024 a line
//   check CHECK                       FNV-1a of every line above
//
// A save is loaded only into the same program with the same data: a damaged file, one made with
// other data or by another version is refused with the reason.
#pragma once

#include <cstdint>
#include <string>

#include "game/flight_state.h"

namespace zx {

// FNV-1a over the names and bytes of the game's data files in `dir` (kGameDataFiles, each found as
// the game finds it), in the order of that list; a file that is not there counts as such.
uint64_t dataFilesCheck(const std::string& dir);

std::string flightSaveText(const FlightState& flight, const std::string& programVersion,
                           uint64_t dataCheck);

enum class FlightSaveRead : uint8_t {
  Loaded,
  Missing,
  Unreadable,
  Damaged,
  OtherData,
  OtherVersion
};
// Reads the save at `path` into `out`; on anything but Loaded, `out` is as it was and `reason`
// says what was wrong (the system's reason for Unreadable).
FlightSaveRead readFlightSave(const std::string& path, const std::string& programVersion,
                              uint64_t dataCheck, FlightState& out, std::string& reason);

}  // namespace zx
