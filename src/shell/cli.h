// The command line. With no arguments the program does what the DOS game did, with its data files
// in the current directory; the options are for people and for tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/host_outputs.h"
#include "host/sdl/sdl_host.h"

namespace zx {

struct CommandLine {
  std::string dataDir;
  bool headless = false;
  std::string scriptPath;
  std::vector<host::ScreenshotRequest> screenshots;
  std::string tracePath;
  std::string wavPath;
  uint32_t fps = 30;
  bool noMouse = false;
  host::SdlOptions window;
};

// Parses the arguments. Returns -1 to go on, or the exit code to end with at once (0 after
// --help and --version, 2 after a bad option, with its message on `err`).
int parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::FILE* out_,
                     std::FILE* err);

// Makes the data directory the current directory: --data DIR, else the current directory when
// it holds the game's data, else the installed data. False (with a message) when DIR can't be used.
bool enterDataDirectory(const CommandLine& cl);

}  // namespace zx
