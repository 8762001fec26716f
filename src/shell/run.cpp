#include "shell/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/data_files.h"
#include "game/game.h"
#include "game/sortie.h"
#include "game/trace.h"
#include "host/headless/headless_host.h"
#include "host/kept_text.h"
#include "host/output_paths.h"
#include "host/recorder.h"
#include "host/run_output.h"
#include "platform/machine.h"
#include "platform/output_file.h"
#include "shell/cli.h"
#include "shell/data_directory.h"
#include "shell/process.h"
#include "shell/program.h"
#include "shell/settings.h"

namespace zx {

namespace {
// The run's outputs as the refusal check names them.
std::vector<host::RunFile> outputsOf(const CommandLine& cl) {
  std::vector<host::RunFile> outputs;
  if (!cl.recordPath.empty()) outputs.push_back({cl.recordPath, "the output of --record"});
  if (!cl.tracePath.empty()) outputs.push_back({cl.tracePath, "the output of --trace"});
  if (!cl.wavPath.empty()) outputs.push_back({cl.wavPath, "the output of --wav"});
  for (const auto& shot : cl.screenshots)
    outputs.push_back({shot.path, "the output of a --screenshot"});
  if (!cl.window.timingLogPath.empty())
    outputs.push_back({cl.window.timingLogPath, "the timing log (ZEPHRAXON_TIMING_LOG)"});
  return outputs;
}

// Finds the data directory and makes the output paths absolute; refuses a run whose outputs
// would replace what it reads (a data file, the script, the settings file) or one another.
// -1 to go on, or the exit code to end with (the message said).
int prepareRun(CommandLine& cl) {
  for (std::string* path : {&cl.scriptPath, &cl.tracePath, &cl.wavPath, &cl.recordPath})
    *path = host::absoluteFromStart(*path);
  for (auto& shot : cl.screenshots) shot.path = host::absoluteFromStart(shot.path);
  // The window's timing log is an output like the others (a headless run keeps none).
  const char* timingLog = std::getenv("ZEPHRAXON_TIMING_LOG");
  if (!cl.headless && timingLog) cl.window.timingLogPath = host::absoluteFromStart(timingLog);
  if (!findDataDirectory(cl)) return 1;
  std::vector<host::RunFile> inputs = host::dataFilesIn(cl.dataDir, kGameDataFiles);
  if (!cl.scriptPath.empty()) inputs.push_back({cl.scriptPath, "the script"});
  if (const std::string settings = settingsPath(); !settings.empty())
    inputs.push_back({settings, "the settings file"});
  const std::string refusal = host::refusedOutput(outputsOf(cl), inputs);
  if (!refusal.empty()) {
    std::fprintf(stderr, "zephraxon: %s\n", refusal.c_str());
    return 2;
  }
  return -1;
}

// The headless host with its script, or the window. -1 to go on, or the exit code to end with
// (the message said).
int chooseHost(const CommandLine& cl, const RunHosts& hosts, RunHost& out) {
  if (cl.headless) {
    host::Script script;
    if (!cl.scriptPath.empty()) {
      std::string error;
      if (!host::loadScript(cl.scriptPath, script, error)) {
        std::fprintf(stderr, "zephraxon: %s\n", error.c_str());
        return 2;
      }
    }
    auto h = std::make_unique<host::HeadlessHost>(std::move(script), cl.fps());
    out.outputs = &h->outputs;
    out.host = std::move(h);
    if (hosts.wrapHeadless) out.host = hosts.wrapHeadless(std::move(out.host));
  } else if (hosts.openWindow) {
    std::string error;
    out = hosts.openWindow(cl.window, cl.dataDir, error);
    if (!out.host) {
      std::fprintf(stderr,
                   "zephraxon: cannot open the window: %s; use --headless to run without one\n",
                   error.c_str());
      return 1;
    }
  } else {
    std::fprintf(stderr, "zephraxon: built without a window; use --headless\n");
    return 1;
  }
  out.outputs->screenshots = cl.screenshots;
  return -1;
}

// A run's output as a KeptText writes it: cut back and read back in its own file.
host::KeptText::Output keptIn(host::RunOutput& output) {
  return {[&output](uint64_t bytes) { return output.truncateTo(bytes); },
          [&output](uint64_t from, uint64_t to, std::string& out) {
            return output.readBack(from, to, out);
          }};
}

// Runs the program on the host with the outputs asked for and returns its exit code.
int runOnHost(const CommandLine& cl, RunHost& run, bool colourOnTerminal) {
  host::RunOutput record("the recording");
  if (!cl.recordPath.empty()) record.open(cl.recordPath);
  platform::MachineOptions mo;
  mo.consoleMirror = stdout;
  mo.ansiColours = colourOnTerminal && isatty(fileno(stdout)) != 0;
  std::unique_ptr<host::Recorder> recorder;
  if (record.isOpen())
    recorder = std::make_unique<host::Recorder>(*run.host, record.stream(), keptIn(record));
  platform::Machine machine(recorder ? *recorder : *run.host, mo);
  machine.files().setDirectory(cl.dataDir);
  machine.mouse().setInstalled(!cl.noMouse);
  installSignalHandlers();
  machine.setSignalSource(&pendingSignal());

  if (!cl.wavPath.empty()) {
    std::string error;
    if (!run.outputs->openWav(machine, cl.wavPath, error))
      std::fprintf(stderr, "zephraxon: cannot write the WAV file %s: %s\n", cl.wavPath.c_str(),
                   error.c_str());
  }
  host::RunOutput trace("the trace");
  if (!cl.tracePath.empty()) trace.open(cl.tracePath);
  // The trace tells the flight as kept: the lines of frames rewound are dropped.
  host::KeptText keptTrace(
      trace.stream(), keptIn(trace),
      "zephraxon: the trace cannot be cut short where it is written: it keeps the frames rewound");
  int code = RunProgram(machine, [&](Game& game) {
    game.onMissingFile = [&cl](const platform::FailedOpen& failed) {
      std::fprintf(stderr, "%s\n", missingFileNote(failed, cl).c_str());
    };
    game.programVersion = ZX_VERSION;
    game.progressSummary = cl.window.progress;
    game.progressFps = cl.fps();
    // The window's quick save is a file of the player's state; a headless run keeps it in memory.
    if (!cl.headless) {
      const std::string state =
          host::xdgBaseDir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), ".local/state");
      if (!state.empty()) game.quickSavePath = state + "/zephraxon/quick-save";
    }
    if (!trace.isOpen()) return;
    game.onFrameEnd = [&trace, &record, &keptTrace](const Sortie& so) {
      keptTrace.write(TraceLine(so) + '\n');
      trace.stream().flush();  // a whole frame's line at a time reaches the file
      keptTrace.frameEnds(so.game.machine.framesPresented());
      trace.check();
      record.check();
    };
    game.onFlightChange = [&keptTrace](FlightChange change, uint32_t n) {
      switch (change) {
        case FlightChange::Rewound:
          keptTrace.rewound(n);
          break;
        case FlightChange::Saved:
          keptTrace.saved(n);
          break;
        case FlightChange::Loaded:
          keptTrace.loaded(n);
          break;
      }
    };
  });
  const bool traceOk = cl.tracePath.empty() || trace.finish();
  const bool recordOk = cl.recordPath.empty() || record.finish();
  // A headless run that could not write everything asked of it says so in its exit code.
  if (code == 0 && cl.headless && (!traceOk || !recordOk || run.outputs->anyFailed()))
    code = platform::kExitOutputFailed;
  return code;
}

}  // namespace

int runFromCommandLine(CommandLine& cl, const RunHosts& hosts) {
  if (const int code = prepareRun(cl); code >= 0) return code;
  RunHost run;
  if (const int code = chooseHost(cl, hosts, run); code >= 0) return code;
  return runOnHost(cl, run, hosts.colourOnTerminal);
}

}  // namespace zx
