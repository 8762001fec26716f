// Where a run's outputs (screenshots, the WAV, the trace, recordings, settings) may be written:
// a relative path means the directory the program was started in (the program never changes
// it), and no output may replace one of the game's data files.
#pragma once

#include <string>
#include <vector>

namespace zx::host {

// The path as the user meant it, made absolute: a relative path is taken from the directory the
// program was started in. Empty stays empty.
std::string absoluteFromStart(const std::string& path);

// A file the run reads or writes, and how a message names it ("the script", "the output of
// --trace", "the game's data file tt8.zon in /usr/share/zephraxon").
struct RunFile {
  std::string path;
  std::string role;
};

// The game's data files as the run will open them from `dataDir` (empty: the directory the program
// was started in).
std::vector<RunFile> dataFilesIn(const std::string& dataDir);

// Checks the run's outputs before any is opened: an output that is, by file identity (device and
// inode, so hard links, symbolic links and `dir/../` paths count; for a file not yet there, its
// directory's identity and its name), one of `inputs` or another output is refused. Returns the
// message for the first refusal ("refusing to write PATH: it is ROLE"), or "" when all may be
// written.
std::string refusedOutput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs);

// A base directory of the XDG layout: `xdgValue` (the variable's value) when it is an absolute
// path, else `home` / `underHome` (e.g. ".config"); empty when neither can be used.
std::string xdgBaseDir(const char* xdgValue, const char* home, const char* underHome);

}  // namespace zx::host
