// Program entry in the web page. The page calls main with the run's options:
//   (none)                       the game, played in the page
//   --script FILE                a scripted run on the virtual clock, as `zephraxon --headless`
//   --trace FILE --wav FILE --screenshot WHEN:FILE --fps N --no-mouse   as on the command line
// The data files are in /data of the page's in-memory file system, where the machine opens them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/trace.h"
#include "host/headless/headless_host.h"
#include "host/host_outputs.h"
#include "host/run_output.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "platform/machine.h"
#include "platform/output_file.h"
#include "shell/program.h"

namespace {

constexpr const char* kDataDir = "/data";
// A scripted run hands control to the browser this often (milliseconds of the browser's time).
constexpr double kScriptYieldMs = 30.0;

struct WebRun {
  std::string scriptPath;
  std::string tracePath;
  std::string wavPath;
  std::vector<zx::host::ScreenshotRequest> screenshots;
  uint32_t fps = 30;
  bool noMouse = false;
};

bool parse(const std::vector<std::string>& args, WebRun& run) {
  for (size_t n = 0; n < args.size(); ++n) {
    const std::string_view a = args[n];
    const bool hasValue = n + 1 < args.size();
    if (a == "--no-mouse") {
      run.noMouse = true;
    } else if (a == "--script" && hasValue) {
      run.scriptPath = args[++n];
    } else if (a == "--trace" && hasValue) {
      run.tracePath = args[++n];
    } else if (a == "--wav" && hasValue) {
      run.wavPath = args[++n];
    } else if (a == "--fps" && hasValue) {
      run.fps = static_cast<uint32_t>(std::strtoul(args[++n].c_str(), nullptr, 10));
    } else if (a == "--screenshot" && hasValue) {
      zx::host::ScreenshotRequest shot;
      std::string error;
      if (!zx::host::parseScreenshotRequest(args[++n], shot, error)) {
        std::fprintf(stderr, "zephraxon: %s\n", error.c_str());
        return false;
      }
      run.screenshots.push_back(shot);
    } else {
      std::fprintf(stderr, "zephraxon: unknown option %s\n", args[n].c_str());
      return false;
    }
  }
  return true;
}

int runGame(const WebRun& run) {
  std::unique_ptr<zx::platform::Host> headless;
  std::unique_ptr<zx::platform::Host> host;
  zx::host::HostOutputs* outputs = nullptr;
  if (!run.scriptPath.empty()) {
    zx::host::Script script;
    std::string error;
    if (!zx::host::loadScript(run.scriptPath, script, error)) {
      std::fprintf(stderr, "zephraxon: %s\n", error.c_str());
      return 2;
    }
    auto h = std::make_unique<zx::host::HeadlessHost>(std::move(script), run.fps);
    outputs = &h->outputs;
    host = std::make_unique<zx::host::YieldingHost>(*h, kScriptYieldMs);
    headless = std::move(h);
  } else {
    zx::host::WebOptions options;
    options.fps = run.fps;
    auto h = zx::host::makeWebHost(options);
    outputs = &h->outputs;
    host = std::move(h);
  }
  outputs->screenshots = run.screenshots;
  if (access(kDataDir, X_OK) != 0) {
    std::fprintf(stderr, "zephraxon: the data files are missing from the page (%s)\n", kDataDir);
    return 1;
  }

  zx::platform::MachineOptions mo;
  mo.consoleMirror = stdout;
  zx::platform::Machine machine(*host, mo);
  machine.files().setDirectory(kDataDir);
  machine.mouse().setInstalled(!run.noMouse);
  if (!run.wavPath.empty()) {
    std::string error;
    if (!outputs->openWav(machine, run.wavPath, error))
      std::fprintf(stderr, "zephraxon: cannot write the WAV file %s: %s\n", run.wavPath.c_str(),
                   error.c_str());
  }
  zx::host::RunOutput trace("the trace");
  if (!run.tracePath.empty()) trace.open(run.tracePath);
  int code = zx::RunProgram(machine, [&](zx::Game& game) {
    if (trace.isOpen())
      game.onFrameEnd = [&trace](const zx::Sortie& so) {
        trace.stream() << zx::TraceLine(so) << '\n' << std::flush;
        trace.check();
      };
  });
  const bool traceOk = run.tracePath.empty() || trace.finish();
  // As on the command line, a scripted run that could not write everything asked of it says so
  // in its exit code.
  if (code == 0 && !run.scriptPath.empty() && (!traceOk || outputs->anyFailed()))
    code = zx::platform::kExitOutputFailed;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Emscripten's process starts with a file mode mask of 0777, which its file system never
  // applies itself; the output files, made with 0666 less the mask, would come out with no
  // permission at all and could not be read back from the page. The usual mask of a login.
  umask(022);
  WebRun run;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = parse(args, run) ? runGame(run) : 2;
  std::fflush(stdout);
  std::fflush(stderr);
  zx::host::page::programEnded(code);
  return code;
}
