// The real program with a display set that cannot be reached: SDL would fall back to a driver
// that shows nothing and the game would wait unseen at its title. It must say so and end with 1,
// at once, as with no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_run.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// An X display number with no server: neither its socket nor its lock file is there.
std::string displayWithNoServer() {
  for (int n = 61; n < 200; ++n) {
    const std::string number = std::to_string(n);
    if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock"))
      return ":" + number;
  }
  return ":199";
}

struct Ended {
  int status = -1;
  std::string err;
};

// Runs the window (no --headless) with `env` in front, its settings, state and runtime
// directories in a directory of its own; `timeout` ends a run that waits unseen.
Ended runWindow(const std::string& name, const std::string& env) {
  const std::string dir = tempDir("unreachable_display_" + name);
  const std::string program = std::string(ZX_BINARY_DIR) + "/src/zephraxon";
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + dir +
                          "' XDG_CONFIG_HOME='" + dir + "/config' XDG_STATE_HOME='" + dir +
                          "/state' XDG_DATA_HOME='" + dir + "/data' XDG_RUNTIME_DIR='" + dir +
                          "' " + env + " timeout 30 '" + program + "' --data '" + dataDir() +
                          "' </dev/null >/dev/null 2>'" + dir + "/err'";
  Ended e;
  const int raw = std::system(cmd.c_str());
  e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  e.err = readFile(dir + "/err");
  return e;
}

TEST(UnreachableDisplayRun, IsNoDisplayUnlessTheDriverIsChosenByHand) {
  const std::string x = displayWithNoServer();
  struct Case {
    const char* name;
    std::string env;
    std::string line;
  };
  const Case cases[] = {
      {"x", "DISPLAY=" + x, "no display (DISPLAY=" + x + " cannot be reached)"},
      {"wayland", "WAYLAND_DISPLAY=wayland-none",
       "no display (WAYLAND_DISPLAY=wayland-none cannot be reached)"},
      {"both", "DISPLAY=" + x + " WAYLAND_DISPLAY=wayland-none",
       "no display (neither DISPLAY=" + x + " nor WAYLAND_DISPLAY=wayland-none can be reached)"},
      {"none", "", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ended e = runWindow(c.name, c.env);
    EXPECT_EQ(e.status, 1) << e.err;
    EXPECT_NE(e.err.find("zephraxon: cannot open the window: " + c.line +
                         "; use --headless to run without one\n"),
              std::string::npos)
        << e.err;
  }
  // Chosen by hand, the offscreen driver is taken: the run goes on until it is stopped.
  const Ended chosen = runWindow("chosen", "DISPLAY=" + x + " SDL_VIDEODRIVER=offscreen timeout 2");
  EXPECT_EQ(chosen.err.find("cannot open the window"), std::string::npos) << chosen.err;
}

}  // namespace
}  // namespace zx::test
