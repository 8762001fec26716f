// Program entry: the command line, the host (a window or headless), then the program itself.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/output_paths.h"
#include "host/recorder.h"
#include "shell/cli.h"
#include "shell/game.h"
#include "shell/program.h"
#include "sortie/trace.h"
#ifdef ZX_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {
// The one piece of state a signal handler may touch: the number of the signal that arrived.
std::atomic<int>& pendingSignal() {
  static std::atomic<int> signal{0};
  return signal;
}

extern "C" void onSignal(int sig) {
  if (pendingSignal().exchange(sig) != 0) {
    // A second signal while the program is ending: end at once.
    std::_Exit(128 + sig);
  }
}

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
  zx::CommandLine cl;
  std::vector<std::string> args(argv + 1, argv + argc);
  const int parsed = zx::configureRun(args, cl, stdout, stderr);
  if (parsed >= 0) return parsed;
  // Paths the user gave are taken from the directory the program was started in.
  const std::string startDir = std::filesystem::current_path().string();
  for (std::string* path : {&cl.scriptPath, &cl.tracePath, &cl.wavPath, &cl.recordPath})
    *path = zx::host::resolveOutputPath(*path, startDir);
  for (auto& shot : cl.screenshots) shot.path = zx::host::resolveOutputPath(shot.path, startDir);
  // Opened before the data directory becomes the current one: the path is the player's.
  std::ofstream record;
  if (!cl.recordPath.empty()) {
    std::string refusal;
    if (zx::host::isGameDataFile(cl.recordPath, cl.dataDir.empty() ? "." : cl.dataDir, refusal)) {
      std::fprintf(stderr, "zephraxon: %s\n", refusal.c_str());
    } else {
      record.open(cl.recordPath, std::ios::binary | std::ios::trunc);
      if (!record)
        std::fprintf(stderr, "zephraxon: cannot write the recording %s; playing on without it\n",
                     cl.recordPath.c_str());
    }
  }
  if (!zx::enterDataDirectory(cl)) return 1;
  // No output replaces a data file of the game: such an output is refused and the game runs on.
  for (std::string* path : {&cl.tracePath, &cl.wavPath}) {
    std::string refusal;
    if (!path->empty() && zx::host::isGameDataFile(*path, ".", refusal)) {
      std::fprintf(stderr, "zephraxon: %s\n", refusal.c_str());
      path->clear();
    }
  }
  std::erase_if(cl.screenshots, [](const zx::host::ScreenshotRequest& shot) {
    std::string refusal;
    if (!zx::host::isGameDataFile(shot.path, ".", refusal)) return false;
    std::fprintf(stderr, "zephraxon: %s\n", refusal.c_str());
    return true;
  });

  std::unique_ptr<zx::platform::Host> host;
  zx::host::HostOutputs* outputs = nullptr;
  if (cl.headless) {
    zx::host::Script script;
    if (!cl.scriptPath.empty()) {
      std::string error;
      if (!zx::host::loadScript(cl.scriptPath, script, error)) {
        std::fprintf(stderr, "zephraxon: %s\n", error.c_str());
        return 2;
      }
    }
    auto h = std::make_unique<zx::host::HeadlessHost>(std::move(script), cl.fps());
    outputs = &h->outputs;
    host = std::move(h);
  } else {
#ifdef ZX_HAVE_SDL
    std::string error;
    auto h = zx::host::makeSdlHost(cl.window, error);
    if (!h) {
      std::fprintf(stderr,
                   "zephraxon: cannot open the window: %s; use --headless to run without one\n",
                   error.c_str());
      return 1;
    }
    outputs = &h->outputs;
    host = std::move(h);
#else
    std::fprintf(stderr, "zephraxon: built without a window; use --headless\n");
    return 1;
#endif
  }
  outputs->screenshots = cl.screenshots;

  zx::platform::MachineOptions mo;
  mo.consoleMirror = stdout;
  mo.ansiColours = isatty(fileno(stdout)) != 0;
  std::unique_ptr<zx::host::Recorder> recorder;
  if (record.is_open()) recorder = std::make_unique<zx::host::Recorder>(*host, record);
  zx::platform::Machine machine(recorder ? *recorder : *host, mo);
  machine.mouse().setInstalled(!cl.noMouse);
  installSignalHandlers();
  machine.setSignalSource(&pendingSignal());

  if (!cl.wavPath.empty()) {
    std::string error;
    if (!outputs->openWav(machine, cl.wavPath, error))
      std::fprintf(stderr, "zephraxon: cannot write the WAV file %s: %s\n", cl.wavPath.c_str(),
                   error.c_str());
  }
  std::ofstream trace;
  if (!cl.tracePath.empty()) {
    trace.open(cl.tracePath, std::ios::binary | std::ios::trunc);
    if (!trace)
      std::fprintf(stderr, "zephraxon: cannot write the trace %s\n", cl.tracePath.c_str());
  }
  return zx::RunProgram(machine, [&](zx::Game& game) {
    if (trace.is_open())
      game.onFrameEnd = [&trace](const zx::Sortie& so) { trace << zx::TraceLine(so) << '\n'; };
  });
}
