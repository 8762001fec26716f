/*
 * Gives the tests their directories and file access, and runs the whole program in this process.
 * runGame parses the script and screenshot requests first, so a bad request throws before a
 * machine exists. It then runs the program on a HookedHost, gathering one trace line at each frame
 * end, and reads the mirrored console back from a temporary file. Temporary directories share one
 * base per process, which is removed at exit.
 */
#include "support/game_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/game.h"
#include "game/trace.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace zx::test {

namespace fs = std::filesystem;

std::string dataDir() {
  if (const char* env = std::getenv("ZX_DATA_DIR")) return env;
  return ZX_TEST_DATA_DIR;
}

namespace {
fs::path tempBase() {
  // The process id keeps test binaries that run at the same time out of each other's directories.
  return fs::temp_directory_path() / ("zx_tests_" + std::to_string(getpid()));
}

// The test process removes its temporary directories when it ends.
extern "C" void removeTempBase() {
  // With an error code, remove_all reports failure without throwing; an exception leaving an exit
  // handler would end the process.
  std::error_code ec;
  fs::remove_all(tempBase(), ec);
}
}  // namespace

std::string tempDir(const std::string& name) {
  // A static initialiser runs once, so the handler is registered on the first call however many
  // directories follow.
  static const bool cleanupRegistered = std::atexit(removeTempBase) == 0;
  (void)cleanupRegistered;
  fs::path base = tempBase();
  fs::path dir = base / name;
  // Reusing a name wipes what an earlier call left there, so two directories in use together need
  // different names.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string copyOfData(const std::string& name) {
  std::string dir = tempDir(name);
  for (const auto& entry : fs::directory_iterator(dataDir()))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), fs::path(dir) / entry.path().filename());
  return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

long traceField(const std::string& line, const std::string& field, long fallback) {
  // The quotes and colon make the match exact: "row" does not match inside "scrollrow". A key
  // whose value is not a number gives 0, not the fallback.
  const std::string key = "\"" + field + "\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return fallback;
  return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

namespace {
// The headless host, with the test's hook in the wait for each next frame.
class HookedHost final : public host::HeadlessHost {
 public:
  HookedHost(host::Script script, uint32_t fps, std::function<void(uint64_t)> hook)
      : HeadlessHost(std::move(script), fps), hook_(std::move(hook)) {}
  void pump(platform::Machine& m, platform::PumpKind kind) override {
    HeadlessHost::pump(m, kind);
    // The base pump runs first, then the hook; other kinds of wait never reach it. An empty
    // std::function would throw if called.
    if (hook_ && kind == platform::PumpKind::Frame) hook_(m.framesPresented());
  }

 private:
  std::function<void(uint64_t)> hook_;
};
}  // namespace

RunResult runGame(const RunOptions& options) {
  RunResult result;
  host::Script script;
  std::string error;
  if (!host::parseScript(options.script, script, error))
    throw std::runtime_error("bad test script: " + error);
  HookedHost host(std::move(script), options.fps, options.betweenFrames);
  for (const auto& request : options.screenshots) {
    host::ScreenshotRequest r;
    if (!host::parseScreenshotRequest(request, r, error)) throw std::runtime_error(error);
    host.outputs.screenshots.push_back(r);
  }
  for (const auto& request : options.overlayScreenshots) {
    host::ScreenshotRequest r;
    if (!host::parseScreenshotRequest(request, r, error)) throw std::runtime_error(error);
    r.overlay = true;
    host.outputs.screenshots.push_back(r);
  }
  std::FILE* console = std::tmpfile();
  platform::MachineOptions mo;
  mo.consoleMirror = console;
  {
    // The inner block destroys the machine, which was given the console pointer, before that
    // stream is read and closed.
    platform::Machine machine(host, mo);
    machine.files().setDirectory(options.dataDir.empty() ? dataDir() : options.dataDir);
    machine.mouse().setInstalled(options.mouse);
    if (!options.wavPath.empty() && !host.outputs.openWav(machine, options.wavPath, error))
      throw std::runtime_error(error);
    result.exitCode = RunProgram(
        machine,
        [&](Game& game) {
          game.progressSummary = options.progress;
          game.progressFps = options.fps;
          game.onFrameEnd = [&result](const Sortie& so) { result.trace.push_back(TraceLine(so)); };
        },
        options.inspect);
  }
  std::fflush(console);
  // A stream must be repositioned between writing and reading; this also returns to the first
  // byte.
  std::rewind(console);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, console)) > 0) result.console.append(buf, n);
  std::fclose(console);
  return result;
}

}  // namespace zx::test
