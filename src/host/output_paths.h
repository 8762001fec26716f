// Where a run's outputs (screenshots, the WAV, the trace, recordings, settings) may be written:
// a relative path means the directory the program was started in (the program never changes
// it), and no output may replace one of the game's data files.
#pragma once

#include <span>
#include <string>
#include <string_view>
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
  // Also every name the path's last part has in any case of its letters, in the path's
  // directory: a file not yet there under such a name is refused too (the game would open it as
  // this file when the one there is gone).
  bool anyCase = false;
};

// The game's data files as the run will open them from `dataDir` (empty: the directory the program
// was started in), found by their `names` as the game finds them: every file of the directory
// whose name is one of them in any case of its letters (the game opens the name as written, else
// the first of those), and every name of the kind not yet there.
std::vector<RunFile> dataFilesIn(const std::string& dataDir,
                                 std::span<const std::string_view> names);

// Checks the run's outputs before any is opened: an output that is, by file identity (device and
// inode, so hard links, symbolic links and `dir/../` paths count; for a file not yet there, the
// identity of the directory it would be made in and its name, compared in any case for an
// `anyCase` input), one of `inputs` or another output is refused. Returns the
// message for the first refusal ("refusing to write PATH: it is ROLE"), or "" when all may be
// written.
std::string refusedOutput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs);

// A base directory of the XDG layout: `xdgValue` (the variable's value) when it is an absolute
// path, else `home` / `underHome` (e.g. ".config"); empty when neither can be used.
std::string xdgBaseDir(const char* xdgValue, const char* home, const char* underHome);

}  // namespace zx::host
