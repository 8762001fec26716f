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

// A base directory of the XDG layout: `xdgValue` (the variable's value) when it is an absolute
// path, else `home` / `underHome` (e.g. ".config"); empty when neither can be used.
std::string xdgBaseDir(const char* xdgValue, const char* home, const char* underHome);

}  // namespace zx::host
