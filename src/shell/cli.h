// The command line. With no arguments the program does what the DOS game did, with its data files
// in the directory it was started in; the options are for people and for tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/host_outputs.h"
#include "host/window/window_options.h"
#include "shell/settings.h"

namespace zx {

struct CommandLine {
  std::string dataDir;
  // Where the data directory was looked for, in order (the start directory as an absolute path);
  // set with dataDir, for the note of the missing-file stop.
  std::vector<std::string> dataLookedIn;
  bool headless = false;
  std::string scriptPath;
  std::vector<host::ScreenshotRequest> screenshots;
  std::string tracePath;
  std::string wavPath;
  bool noMouse = false;
  std::string recordPath;      // --record FILE: the run's input as a script that replays it
  bool saveSettings = false;   // --save-settings
  host::WindowOptions window;  // also the settings
  // Frames per second: the window's pacing, and the headless host's virtual clock.
  uint32_t fps() const { return window.fps; }
};

// Parses the arguments. Returns -1 to go on, or the exit code to end with at once (0 after
// --help and --version, 2 after a bad option, with its message on `err`).
int parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::FILE* out_,
                     std::FILE* err);

// The whole configuration of a run: the settings file (not read by headless runs, which stay the
// same everywhere), then the command line over it. With --save-settings the effective settings
// are written to the settings file and the program ends (0, or 1 when they could not be saved).
// Returns -1 to go on, or the exit code to end with.
int configureRun(const std::vector<std::string>& args, CommandLine& out, std::FILE* stdOut,
                 std::FILE* err);

}  // namespace zx
