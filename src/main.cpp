// Program entry: the command line, the host (a window or headless), then the program itself.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/cli.h"
#include "shell/process.h"
#include "shell/run.h"
#ifdef ZX_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {
// The window, in a program built with one; none otherwise.
zx::WindowOpener windowOpener() {
#ifdef ZX_HAVE_SDL
  return [](const zx::host::WindowOptions& options, const std::string& dataDir,
            std::string& error) -> zx::RunHost {
    auto window = zx::host::makeSdlHost(options, dataDir, error);
    if (!window) return {};
    zx::host::HostOutputs* outputs = &window->outputs;
    return {std::move(window), outputs};
  };
#else
  return {};
#endif
}
}  // namespace

int main(int argc, char** argv) {
  zx::prepareProcess();
  zx::CommandLine cl;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const int code = zx::configureRun(args, cl, stdout, stderr); code >= 0) return code;
  zx::RunHosts hosts;
  hosts.openWindow = windowOpener();
  return zx::runFromCommandLine(cl, hosts);
}
