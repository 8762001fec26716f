// Program entry: the command line, the host (a window or headless), then the program itself.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/output_paths.h"
#include "host/recorder.h"
#include "host/run_output.h"
#include "platform/output_file.h"
#include "shell/cli.h"
#include "shell/game.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "sortie/trace.h"
#ifdef ZX_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {
// The state a signal handler may touch: the number of the signal that arrived, and when.
std::atomic<int>& pendingSignal() {
  static std::atomic<int> signal{0};
  return signal;
}
std::atomic<int64_t>& firstSignalNs() {
  static std::atomic<int64_t> ns{0};
  return ns;
}

int64_t monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

extern "C" void onSignal(int sig) {
  const int64_t now = monotonicNs();
  int first = 0;
  if (pendingSignal().compare_exchange_strong(first, sig)) {
    firstSignalNs().store(now);
    return;
  }
  // The same signal again within a second is the same request (timeout sends it to the
  // program and to its process group): the end goes on.
  if (first == sig && now - firstSignalNs().load() < 1'000'000'000) return;
  // Another signal while the program is ending: end at once.
  std::_Exit(128 + sig);
}

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// A closed standard stream is opened on /dev/null, so that no file the program opens later takes
// its number and receives the console or the messages.
void openClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// The run's outputs as the refusal check names them.
std::vector<zx::host::RunFile> outputsOf(const zx::CommandLine& cl) {
  std::vector<zx::host::RunFile> outputs;
  if (!cl.recordPath.empty()) outputs.push_back({cl.recordPath, "the output of --record"});
  if (!cl.tracePath.empty()) outputs.push_back({cl.tracePath, "the output of --trace"});
  if (!cl.wavPath.empty()) outputs.push_back({cl.wavPath, "the output of --wav"});
  for (const auto& shot : cl.screenshots)
    outputs.push_back({shot.path, "the output of a --screenshot"});
  return outputs;
}
}  // namespace

int main(int argc, char** argv) {
  openClosedStandardStreams();
  // A closed pipe is a failed write, never the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  zx::CommandLine cl;
  std::vector<std::string> args(argv + 1, argv + argc);
  const int parsed = zx::configureRun(args, cl, stdout, stderr);
  if (parsed >= 0) return parsed;
  // Paths the user gave are taken from the directory the program was started in.
  const std::string startDir = std::filesystem::current_path().string();
  for (std::string* path : {&cl.scriptPath, &cl.tracePath, &cl.wavPath, &cl.recordPath})
    *path = zx::host::resolveOutputPath(*path, startDir);
  for (auto& shot : cl.screenshots) shot.path = zx::host::resolveOutputPath(shot.path, startDir);
  if (!zx::enterDataDirectory(cl)) return 1;
  // No output may replace what the run reads (a data file wherever it was found, the script,
  // the settings file) or another output: such a run is refused before anything is written.
  {
    std::vector<zx::host::RunFile> inputs = zx::host::dataFilesHere();
    if (!cl.scriptPath.empty()) inputs.push_back({cl.scriptPath, "the script"});
    if (const std::string settings = zx::settingsPath(); !settings.empty())
      inputs.push_back({settings, "the settings file"});
    const std::string refusal = zx::host::refusedOutput(outputsOf(cl), inputs);
    if (!refusal.empty()) {
      std::fprintf(stderr, "zephraxon: %s\n", refusal.c_str());
      return 2;
    }
  }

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

  zx::host::RunOutput record("the recording");
  if (!cl.recordPath.empty()) record.open(cl.recordPath);
  zx::platform::MachineOptions mo;
  mo.consoleMirror = stdout;
  mo.ansiColours = isatty(fileno(stdout)) != 0;
  std::unique_ptr<zx::host::Recorder> recorder;
  if (record.isOpen()) recorder = std::make_unique<zx::host::Recorder>(*host, record.stream());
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
  zx::host::RunOutput trace("the trace");
  if (!cl.tracePath.empty()) trace.open(cl.tracePath);
  int code = zx::RunProgram(machine, [&](zx::Game& game) {
    if (trace.isOpen())
      game.onFrameEnd = [&trace, &record](const zx::Sortie& so) {
        trace.stream() << zx::TraceLine(so) << '\n';
        trace.check();
        record.check();
      };
  });
  const bool traceOk = cl.tracePath.empty() || trace.finish();
  const bool recordOk = cl.recordPath.empty() || record.finish();
  // A headless run that could not write everything asked of it says so in its exit code.
  if (code == 0 && cl.headless && (!traceOk || !recordOk || outputs->anyFailed()))
    code = zx::platform::kExitOutputFailed;
  return code;
}
