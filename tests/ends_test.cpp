// Every kind of end of the real program, run as a child process: the exit code, what it leaves
// on its outputs, and that the exit chain ran (its closing line on standard error for a signal).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  Ended e;
  if (spawned != 0) return e;
  if (!signals.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(signalAfterMs));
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

TEST(Ends, TheSameSignalRepeatedAtOnceIsOneOrderlyEnd) {
  // As `timeout` sends it: to the program, then to its process group.
  const std::string script = scriptFile("twosignals", kEndlessFlight);
  const Ended e = runProgram({"--headless", "--data", dataDir(), "--script", script}, dataDir(),
                             {SIGTERM, SIGTERM});
  EXPECT_EQ(e.code, 128 + SIGTERM);
  EXPECT_NE(e.err.find("zephraxon: ended by a signal"), std::string::npos) << e.err;
}

TEST(Ends, AnotherSignalDuringTheEndStillEndsTheProgram) {
  const std::string script = scriptFile("othersignal", kEndlessFlight);
  const Ended e = runProgram({"--headless", "--data", dataDir(), "--script", script}, dataDir(),
                             {SIGTERM, SIGINT});
  // At once with the second signal's code, unless the orderly end was already through.
  EXPECT_TRUE(e.code == 128 + SIGINT || e.code == 128 + SIGTERM) << e.code;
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
