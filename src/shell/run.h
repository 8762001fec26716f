// A run of the program from its command line, in the order main composes it: the data directory
// and the outputs checked, a host chosen, then the program run on a machine on that host with
// the outputs asked for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/host_outputs.h"
#include "host/window/window_options.h"
#include "platform/host.h"

namespace zx {

struct CommandLine;

// The host of a run, and the screenshots and WAV it writes.
struct RunHost {
  std::unique_ptr<platform::Host> host;
  host::HostOutputs* outputs = nullptr;
};

// Opens the window (`dataDir`: the game's data directory, for its icon); an empty RunHost with
// the reason in `error` when there is no display.
using WindowOpener = std::function<RunHost(const host::WindowOptions&, const std::string& dataDir,
                                           std::string& error)>;

// Finds the data directory and makes the output paths absolute; refuses a run whose outputs
// would replace what it reads (a data file, the script, the settings file) or one another.
// -1 to go on, or the exit code to end with (the message said).
int prepareRun(CommandLine& cl);

// The headless host with its script, or the window through `openWindow` (empty in a program
// built without a window). -1 to go on, or the exit code to end with (the message said).
int chooseHost(const CommandLine& cl, const WindowOpener& openWindow, RunHost& out);

// Runs the program on the host, writing the recording, the trace, the WAV and the screenshots
// asked for, and returns its exit code (a headless run that could not write all of them ends
// with kExitOutputFailed).
int runOnHost(const CommandLine& cl, RunHost& run);

}  // namespace zx
