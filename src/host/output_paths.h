// Where a run's outputs (screenshots, the WAV, the trace, recordings, settings) may be written:
// a relative path means the directory the program was started in, not the data directory it
// runs in, and no output may replace one of the game's data files.
#pragma once

#include <string>

namespace zx::host {

// The path as the user meant it: relative paths are taken from `startDir`.
std::string resolveOutputPath(const std::string& path, const std::string& startDir);

// True when `path` is one of the game's data files in `dataDir` (by name, or the same file
// reached through another name). Then `error` says why the output is refused.
bool isGameDataFile(const std::string& path, const std::string& dataDir, std::string& error);

}  // namespace zx::host
