// Program entry in the web page. The page calls main with the options of the command line
// (shell/cli.h), and the run goes through the same steps as the command line's:
//   (none)                        the game, played in the page
//   --headless --script FILE      a scripted run on the virtual clock, as `zephraxon --headless`
//   --trace FILE --wav FILE --screenshot WHEN:FILE --fps N --no-mouse ...   as on the command line
// There is no settings file. The data files are in /data of the page's in-memory file system,
// the data directory the web build is installed with.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/web/page.h"
#include "host/web/web_host.h"
#include "shell/cli.h"
#include "shell/run.h"

namespace {

// A scripted run hands control to the browser this often (milliseconds of the browser's time).
constexpr double kScriptYieldMs = 30.0;

// The page's canvas is the run's window; a scripted run yields to the browser as it goes.
zx::RunHosts pageHosts() {
  zx::RunHosts hosts;
  hosts.openWindow = [](const zx::host::WindowOptions& window, const std::string&,
                        std::string&) -> zx::RunHost {
    zx::host::WebOptions options;
    options.fps = window.fps;
    options.mouseSensitivity = window.mouseSensitivity;
    options.volume = window.volume;
    auto page = zx::host::makeWebHost(options);
    zx::host::HostOutputs* outputs = &page->outputs;
    return {std::move(page), outputs};
  };
  hosts.wrapHeadless = [](std::unique_ptr<zx::platform::Host> headless) {
    return std::unique_ptr<zx::platform::Host>(
        std::make_unique<zx::host::YieldingHost>(std::move(headless), kScriptYieldMs));
  };
  hosts.colourOnTerminal = false;
  return hosts;
}

}  // namespace

int main(int argc, char** argv) {
  // Emscripten's process starts with a file mode mask of 0777, which its file system never
  // applies itself; the output files, made with 0666 less the mask, would come out with no
  // permission at all and could not be read back from the page. The usual mask of a login.
  umask(022);
  zx::CommandLine cl;
  const std::vector<std::string> args(argv + 1, argv + argc);
  int code = zx::parseCommandLine(args, cl, stdout, stderr);
  if (code < 0) code = zx::runFromCommandLine(cl, pageHosts());
  std::fflush(stdout);
  std::fflush(stderr);
  zx::host::page::programEnded(code);
  return code;
}
