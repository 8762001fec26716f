// Runs the whole program headless in this process with the recorder wrapped round its host, so a
// test gets the run's trace and the recording of its input together.
#pragma once

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/trace.h"
#include "host/headless/headless_host.h"
#include "host/recorder.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace zx::test {

struct RecordedRun {
  int exitCode = -1;
  std::vector<std::string> trace;
  std::string recording;
  bool diverged = false;  // the headless host found its recorded input out of step
};

// Runs `scriptText` over the data in `dir`; `record` wraps the host in a recorder.
inline RecordedRun runRecorded(const std::string& dir, const std::string& scriptText,
                               bool record = true) {
  host::Script script;
  std::string error;
  if (!host::parseScript(scriptText, script, error))
    throw std::runtime_error("bad script: " + error);
  RecordedRun result;
  host::HeadlessHost headless(std::move(script));
  std::ostringstream recording;
  host::Recorder recorder(headless, recording);
  {
    platform::MachineOptions mo;
    mo.consoleMirror = nullptr;
    platform::Machine machine(record ? static_cast<platform::Host&>(recorder) : headless, mo);
    machine.files().setDirectory(dir);
    result.exitCode = RunProgram(machine, [&result](Game& game) {
      game.onFrameEnd = [&result](const Sortie& so) { result.trace.push_back(TraceLine(so)); };
    });
  }
  result.recording = recording.str();
  result.diverged = headless.diverged();
  return result;
}

}  // namespace zx::test
