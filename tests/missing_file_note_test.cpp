// The real program, started where a player starts it, with a data file missing: the game's own
// "Cannot find a file" on the console, and on standard error which file it was, where the data
// was looked for and that --data DIR chooses the data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_run.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;
  std::string out, err;
};

// Runs the program headless in `cwd` with `args`, answering the stop's key from a script.
Ended runIn(const std::string& cwd, const std::string& args) {
  const std::string dir = tempDir("missing_note_io");
  writeFile(dir + "/key.script", "on-wait key Space\n");
  const std::string program = std::string(ZX_BINARY_DIR) + "/src/zephraxon";
  const std::string cmd = "env -C '" + cwd + "' HOME='" + dir + "' XDG_CONFIG_HOME='" + dir +
                          "/config' timeout 60 '" + program + "' --headless --script '" + dir +
                          "/key.script' " + args + " >'" + dir + "/out' 2>'" + dir + "/err'";
  Ended e;
  const int raw = std::system(cmd.c_str());
  e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  e.out = readFile(dir + "/out");
  e.err = readFile(dir + "/err");
  return e;
}

TEST(MissingFileNote, SaysWhichFileAndWhereItWasLookedFor) {
  // No data where the program starts, none beside it (the build tree has no share/), none
  // installed in a prefix of this build: the first picture is missing.
  const std::string empty = tempDir("missing_note_empty");
  const std::string beside =
      (fs::path(ZX_BINARY_DIR) / "src" / ZX_DATA_FROM_BINDIR).lexically_normal().string();
  if (fs::exists(fs::path(beside) / "tt8.vcx") ||
      fs::exists(fs::path(ZX_INSTALL_DATADIR) / "tt8.vcx"))
    GTEST_SKIP() << "game data is installed where the program looks for it";
  const std::string given = copyOfData("missing_note_given");
  fs::remove(fs::path(given) / "title1.vcx");
  const std::string start = copyOfData("missing_note_start");
  fs::remove(fs::path(start) / "made.vcx");
  fs::create_directory(fs::path(start) / "made.vcx");
  struct Case {
    const char* what;
    std::string cwd, args, note;
  };
  const Case cases[] = {
      {"nothing found", empty, "",
       "zephraxon: cannot open the data file made.vcx: no game data in the start directory " +
           empty + ", nor in " + beside + ", nor in " + ZX_INSTALL_DATADIR +
           "; --data DIR chooses the data directory\n"},
      {"--data DIR", empty, "--data '" + given + "'",
       "zephraxon: cannot open the data file title1.vcx in " + given +
           " (No such file or directory); --data DIR chooses the data directory\n"},
      {"the start directory", start, "",
       "zephraxon: cannot open the data file made.vcx in " + start +
           " (is a directory); --data DIR chooses the data directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended e = runIn(c.cwd, c.args);
    EXPECT_EQ(e.status, 1) << e.err;
    EXPECT_EQ(e.out, "Cannot find a file\n");
    EXPECT_EQ(e.err, c.note);
  }
}

}  // namespace
}  // namespace zx::test
