// Every kind of end of the real program, run as a child process: the exit code, what it leaves
// on its outputs, and that the exit chain ran (its closing line on standard error for a signal).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/game_run.h"

extern char** environ;

namespace zx::test {
namespace {

namespace fs = std::filesystem;

struct Ended {
  int code = -1;  // the exit code, or -signal when the child was killed
  std::string out, err;
};

// Whether the hidden temporary of the recording `r` in `dir`, as it is written, holds a
// frame line.
bool recordingHasAFrame(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".r.") &&
        readFile(entry.path().string()).find("\nframe ") != std::string::npos)
      return true;
  }
  return false;
}

// Runs the program with `args` in `cwd`; after `signalAfterMs` sends each of `signals` (0: none).
Ended runProgram(const std::vector<std::string>& args, const std::string& cwd,
                 std::vector<int> signals = {}, int signalAfterMs = 400) {
  const std::string dir = tempDir("ends_io");
  const std::string outPath = dir + "/out", errPath = dir + "/err";
  const std::string program = std::string(ZX_BINARY_DIR) + "/src/zephraxon";
  // The program starts in `cwd` (env -C); this process keeps its own directory.
  std::vector<std::string> all = {"/usr/bin/env", "-C", cwd, program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child starts with every signal's default action, whatever this process was given.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all_signals;
  sigfillset(&all_signals);
  posix_spawnattr_setsigdefault(&attr, &all_signals);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, all[0].c_str(), &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  Ended e;
  if (spawned != 0) return e;
  if (!signals.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(signalAfterMs));
    // A run that records is signalled in flight, once its recording holds a frame: a slow
    // build (the sanitizers, a loaded machine) may take longer than the pause to get there.
    if (std::find(args.begin(), args.end(), "--record") != args.end()) {
      for (int i = 0; i < 3000 && !recordingHasAFrame(cwd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int sig : signals) kill(pid, sig);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  e.out = readFile(outPath);
  e.err = readFile(errPath);
  return e;
}

std::string scriptFile(const std::string& name, const std::string& text) {
  const std::string path = tempDir("script_" + name) + "/script.txt";
  writeFile(path, text);
  return path;
}

// A flight that goes on until something ends it.
const char* kEndlessFlight = "on-wait key Space\nframe 60\npointer 160 100\n";

TEST(Ends, SignalsEndTheFlightThroughTheExitChain) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string script = scriptFile("signal" + std::to_string(sig), kEndlessFlight);
    const Ended e =
        runProgram({"--headless", "--data", dataDir(), "--script", script}, dataDir(), {sig});
    EXPECT_EQ(e.code, 128 + sig) << sig;
    EXPECT_NE(e.err.find("zephraxon: ended by a signal"), std::string::npos) << e.err;
  }
}

// What a run ended by signals left in its directory `dir`: the trace, the recording and the WAV
// at their names, and any temporary file of an output.
struct Left {
  std::string trace, record, wav;
  std::vector<std::string> temporaries;
};
Left leftIn(const std::string& dir) {
  Left l;
  l.trace = fs::exists(dir + "/t") ? readFile(dir + "/t") : "";
  l.record = fs::exists(dir + "/r") ? readFile(dir + "/r") : "";
  l.wav = fs::exists(dir + "/w.wav") ? readFile(dir + "/w.wav") : "";
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("."))
      l.temporaries.push_back(entry.path().filename().string());
  return l;
}

// Every line of the trace a whole frame's object.
bool wholeTrace(const std::string& trace) {
  if (trace.empty() || trace.back() != '\n') return false;
  for (size_t at = 0; at < trace.size();) {
    const size_t end = trace.find('\n', at);
    if (trace[at] != '{' || trace[end - 1] != '}') return false;
    at = end + 1;
  }
  return true;
}

// A WAV whose header's sizes match its length.
bool validWav(const std::string& wav) {
  auto u32 = [&wav](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(wav[at + i]);
    return v;
  };
  return wav.size() > 44 && u32(4) == wav.size() - 8 && u32(40) == wav.size() - 44;
}

std::vector<std::string> signalledRun(const std::string& dir, const std::string& script) {
  return {"--headless", "--data",   dataDir(),  "--script", script,        "--trace",
          dir + "/t",   "--record", dir + "/r", "--wav",    dir + "/w.wav"};
}

TEST(Ends, ASecondSignalOfAnyKindJoinsTheOrderlyEnd) {
  // As `timeout` sends it (to the program, then to its process group), or a kill followed by
  // Ctrl+C: every output complete and in place, the end said.
  const std::vector<int> pairs[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM},
                                    {SIGHUP, SIGINT},   {SIGINT, SIGHUP},  {SIGTERM, SIGHUP}};
  const std::string script = scriptFile("twosignals", kEndlessFlight);
  for (const auto& signals : pairs) {
    const std::string what = std::to_string(signals[0]) + " then " + std::to_string(signals[1]);
    const std::string dir = tempDir("twosignals_out");
    const Ended e = runProgram(signalledRun(dir, script), dir, signals);
    // Sent together, the two may arrive in either order: the first to arrive gives the code.
    EXPECT_TRUE(e.code == 128 + signals[0] || e.code == 128 + signals[1]) << what << ": " << e.code;
    EXPECT_NE(e.err.find("zephraxon: ended by a signal"), std::string::npos) << what << e.err;
    const Left l = leftIn(dir);
    EXPECT_TRUE(wholeTrace(l.trace)) << what;
    EXPECT_TRUE(validWav(l.wav)) << what;
    EXPECT_NE(l.record.find("# the recorded run was ended by a signal here\n"), std::string::npos)
        << what;
    EXPECT_TRUE(l.temporaries.empty()) << what << ": " << l.temporaries.front();
  }
}

TEST(Ends, AThirdSignalEndsAtOnceWithWhatIsCompleteInPlace) {
  const std::string script = scriptFile("threesignals", kEndlessFlight);
  const std::string dir = tempDir("threesignals_out");
  const Ended e = runProgram(signalledRun(dir, script), dir, {SIGTERM, SIGINT, SIGHUP});
  // Unless the orderly end was through before the third signal came.
  if (e.err.find("ended at once") == std::string::npos) {
    EXPECT_GT(e.code, 128) << e.err;
    GTEST_SKIP() << "the orderly end was through before the third signal";
  }
  EXPECT_GT(e.code, 128) << e.err;
  EXPECT_NE(e.err.find(dir + "/t keeps what was written before the end"), std::string::npos)
      << e.err;
  EXPECT_NE(e.err.find(dir + "/r keeps what was written"), std::string::npos) << e.err;
  const Left l = leftIn(dir);
  EXPECT_TRUE(wholeTrace(l.trace));
  EXPECT_TRUE(l.record.starts_with("# A recorded flight"));
  // The WAV's header was not yet final: no file rather than a wrong one.
  EXPECT_EQ(l.wav, "");
  EXPECT_TRUE(l.temporaries.empty()) << l.temporaries.front();
}

TEST(Ends, AnEndTheProgramDoesNotHandleKeepsTheTraceAndTheRecording) {
  // A crash, an abort (an uncaught exception ends there too), and the signals nobody should send:
  // the process ends as the signal ends it, the trace and the recording in place as far as they
  // were written, no temporary file left.
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    const std::string script = scriptFile("fatal", kEndlessFlight);
    const std::string dir = tempDir("fatal_out");
    const Ended e = runProgram(signalledRun(dir, script), dir, {sig});
    // A fault goes on to the action it had before (a sanitizer's report, which may end the run
    // its own way); every other signal ends the process itself.
    const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE;
    EXPECT_TRUE(e.code == -sig || (fault && e.code != 0)) << sig << ": " << e.code;
    EXPECT_NE(e.err.find("zephraxon: ended by signal " + std::to_string(sig)), std::string::npos)
        << sig << e.err;
    EXPECT_NE(e.err.find(dir + "/r keeps what was written before the end"), std::string::npos)
        << sig << e.err;
    const Left l = leftIn(dir);
    EXPECT_TRUE(wholeTrace(l.trace)) << sig;
    EXPECT_TRUE(l.record.starts_with("# A recorded flight")) << sig;
    EXPECT_NE(l.record.find("\nframe "), std::string::npos) << sig;
    EXPECT_EQ(l.wav, "") << sig;
    EXPECT_TRUE(l.temporaries.empty()) << sig << ": " << l.temporaries.front();
  }
}

TEST(Ends, QuitAndCloseEndWithZero) {
  const std::string quit =
      scriptFile("quit",
                 "on-wait key Space\non-wait key Q\non-wait key Space\nframe 60\n"
                 "press Escape\nframe 61\nrelease Escape\n");
  const Ended q = runProgram({"--headless", "--fps", "0", "--script", quit}, dataDir());
  EXPECT_EQ(q.code, 0);
  EXPECT_FALSE(q.out.empty());  // the read-me
  const std::string close = scriptFile("close", "on-wait key Space\nframe 70\nclose\n");
  const Ended c = runProgram({"--headless", "--fps", "0", "--script", close}, dataDir());
  EXPECT_EQ(c.code, 0);
  EXPECT_EQ(c.out, "");
}

TEST(Ends, StopsAndFatalErrorsHaveTheirCodesAndMessages) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    bool remove;
    int code;
    std::string out;
  } cases[] = {
      {"missing_picture", "title1.vcx", "", true, 1, "Cannot find a file\n"},
      {"zone_missing", "tt8.zon", "", true, 1, "tt8.zon Wrong Zone file (*.ZON)"},
      {"zone_wrong", "tt8.zon", "X" + std::string(200, '\0'), false, 1, "Wrong Zone File"},
      {"fatal_read", "cop1.vcx", "\x01", false, 100, "Runtime error 100 at "},
  };
  for (const Case& c : cases) {
    const std::string dir = copyOfData(std::string("ends_") + c.name);
    if (c.remove)
      fs::remove(fs::path(dir) / c.file);
    else
      writeFile(dir + "/" + c.file, c.bytes);
    const std::string script = scriptFile(c.name, "on-wait key Space\non-wait key Space\n");
    const Ended e = runProgram({"--headless", "--fps", "0", "--script", script}, dir);
    EXPECT_EQ(e.code, c.code) << c.name;
    EXPECT_EQ(e.out.substr(0, c.out.size()), c.out) << c.name;
  }
}

TEST(Ends, ADataDirectoryThatCannotBeUsedIsAClearMessage) {
  const Ended e = runProgram({"--headless", "--data", "/nonexistent/zx"}, tempDir("ends_nodata"));
  EXPECT_EQ(e.code, 1);
  EXPECT_NE(e.err.find("cannot use the data directory /nonexistent/zx"), std::string::npos)
      << e.err;
}

TEST(Ends, OutputsOnDataFilesAreRefusedAndFailuresDoNotStopTheGame) {
  const std::string dir = copyOfData("ends_outputs");
  const std::string terrain = readFile(dir + "/tt8.vcx");
  const std::string script = scriptFile("outputs", "on-wait key Space\nframe 60\nclose\n");
  const Ended refused =
      runProgram({"--headless", "--fps", "0", "--script", script, "--trace", "tt8.vcx"}, dir);
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(readFile(dir + "/tt8.vcx"), terrain);
  EXPECT_NE(refused.err.find("refusing to write " + dir + "/tt8.vcx"), std::string::npos)
      << refused.err;
  const Ended failed = runProgram({"--headless", "--fps", "0", "--script", script, "--wav",
                                   "/nonexistent/zx/out.wav", "--screenshot", "10:shot.png"},
                                  dir);
  EXPECT_EQ(failed.code, 3);
  EXPECT_NE(failed.err.find("cannot write the WAV file /nonexistent/zx/out.wav"),
            std::string::npos);
  // A relative output path is the starting directory's, here the data directory itself.
  EXPECT_TRUE(fs::exists(dir + "/shot.png"));
}

TEST(Ends, RelativeOutputPathsAreTakenFromTheStartingDirectory) {
  const std::string start = tempDir("ends_start");
  writeFile(start + "/s.txt", "on-wait key Space\nframe 55\nclose\n");
  const Ended e = runProgram({"--headless", "--fps", "0", "--data", dataDir(), "--script", "s.txt",
                              "--trace", "t.jsonl", "--screenshot", "50:f.png"},
                             start);
  EXPECT_EQ(e.code, 0) << e.err;
  EXPECT_TRUE(fs::exists(start + "/t.jsonl"));
  EXPECT_TRUE(fs::exists(start + "/f.png"));
  EXPECT_FALSE(fs::exists(dataDir() + "/t.jsonl"));
}

}  // namespace
}  // namespace zx::test
