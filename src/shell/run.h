// A run of the program from its command line, the same for every program that composes it (the
// command line's main and the web page's): the data directory and the outputs checked, a host
// chosen, then the program run on a machine on that host with the outputs asked for.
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

// Makes the headless host of a scripted run into the host the run goes on (the page's hands
// control to the browser now and then), which keeps the headless one inside.
using HeadlessWrapper =
    std::function<std::unique_ptr<platform::Host>(std::unique_ptr<platform::Host> headless)>;

// What a program gives the run besides its command line.
struct RunHosts {
  WindowOpener openWindow;       // the window (the page's canvas in the web build); empty: none
  HeadlessWrapper wrapHeadless;  // empty: the headless host as it is
  // The console mirror in colour when standard output is a terminal. The page's standard output
  // says it is one, but the page shows the console's text as it is.
  bool colourOnTerminal = true;
};

// The whole run after the command line, and its exit code:
// - the data directory found and the output paths made absolute; a run whose outputs would
//   replace what it reads (a data file, the script, the settings file) or one another is refused
//   (2);
// - the host: headless with its script (2 for an unreadable script), else the window (1 when it
//   can't be opened or the program has none);
// - the program on a machine on that host, writing the recording, the trace, the WAV and the
//   screenshots asked for; a headless run that could not write all of them ends with
//   kExitOutputFailed.
int runFromCommandLine(CommandLine& cl, const RunHosts& hosts);

}  // namespace zx
