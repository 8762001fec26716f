// Runs the whole program headless, in this process, on a data directory and a script, and
// collects what it printed, its trace and its exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zx {
struct Game;
}

namespace zx::test {

struct RunResult {
  int exitCode = -1;
  std::string console;             // every line the program wrote to its console
  std::vector<std::string> trace;  // one JSON line per frame
};

struct RunOptions {
  std::string dataDir;  // default: the generated data (ZX_DATA_DIR)
  std::string script;   // the script's text
  uint32_t fps = 30;
  bool mouse = true;
  std::vector<std::string> screenshots;         // --screenshot requests
  std::vector<std::string> overlayScreenshots;  // --screenshot-overlay requests
  std::string wavPath;
  std::function<void(const Game&)> inspect;  // sees the globals at the end
  bool progress = false;                     // the progress setting (its summary at the end)
  // Called while the program waits for the next frame (as the window does), with the number of
  // frames presented: what it changes happens between two frames.
  std::function<void(uint64_t frames)> betweenFrames;
};

RunResult runGame(const RunOptions& options);

// The generated data directory of this build.
std::string dataDir();
// A fresh empty temporary directory (removed with the test binary's temp dir).
std::string tempDir(const std::string& name);
// Copies every file of the generated data into a fresh directory, to damage one of them.
std::string copyOfData(const std::string& name);

// Reads a field of a trace line (a whole number), or the default when it is not there.
long traceField(const std::string& line, const std::string& field, long fallback = -999999);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace zx::test
