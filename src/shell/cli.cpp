#include "shell/cli.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace zx {

namespace {
constexpr const char* kHelp =
    "Usage: zephraxon [OPTION]...\n"
    "Fly a helicopter over scrolling terrain: steer with the mouse, the left button climbs\n"
    "(the helicopter is drawn smaller), the right button descends, both buttons (or the middle\n"
    "button) fire the gun; Enter launches rockets, Space drops a bomb, keypad 1 fires a missile,\n"
    "= and - change the speed, keypad 2 4 6 8 move, keypad 5 shows the keys, Esc the menu.\n"
    "\n"
    "Options:\n"
    "  --data DIR             run with DIR as the data directory (default: the current\n"
    "                         directory if it holds the game's data, else the installed data)\n"
    "  --fps N                frames per second in the window (default 30, 0 for no pacing)\n"
    "  --scale N              window size as a multiple of 320 x 240 (default 3)\n"
    "  --fullscreen           start in desktop fullscreen (Alt+Enter toggles)\n"
    "  --square-pixels        show square pixels instead of the VGA monitor's 4:3 shape\n"
    "  --integer-scaling      scale by whole multiples only\n"
    "  --mouse-sensitivity X  pointer sensitivity (1.0: one screen pixel per pixel of motion)\n"
    "  --volume X             speaker volume from 0 to 1 (default 0.25)\n"
    "  --audio-buffer N       audio buffer in frames (default 1024)\n"
    "  --no-mouse             run as if no mouse driver were installed\n"
    "  --headless             no window and no audio: a virtual clock and scripted input\n"
    "  --script FILE          the input of a headless run (see docs/headless.md)\n"
    "  --screenshot N:FILE    a PNG of the screen once frame N has been presented;\n"
    "                         wait:K:FILE at the K-th wait for typed input; exit:FILE at the end\n"
    "  --trace FILE           one JSON line of game state per frame\n"
    "  --wav FILE             the speaker's output as a 16-bit mono WAV file\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n";

bool toNumber(const std::string& s, long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc{} && p == s.data() + s.size() && !s.empty();
}
bool toReal(const std::string& s, double& v) {
  char* end = nullptr;
  errno = 0;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && errno == 0 && end == s.c_str() + s.size();
}

bool hasGameData(const std::string& dir) {
  return access((dir + "/tt8.vcx").c_str(), R_OK) == 0;
}
}  // namespace

int parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::FILE* stdOut,
                     std::FILE* err) {
  auto fail = [&](const std::string& what) {
    std::fprintf(err, "zephraxon: %s\nTry 'zephraxon --help'.\n", what.c_str());
    return 2;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    long n = 0;
    double x = 0;
    if (a == "--help") {
      std::fputs(kHelp, stdOut);
      return 0;
    }
    if (a == "--version") {
      std::fprintf(stdOut, "zephraxon %s\n", ZX_VERSION);
      return 0;
    }
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--no-mouse") {
      out.noMouse = true;
    } else if (a == "--fullscreen") {
      out.window.fullscreen = true;
    } else if (a == "--square-pixels") {
      out.window.aspect43 = false;
    } else if (a == "--integer-scaling") {
      out.window.integerScaling = true;
    } else if (a == "--data") {
      if (!value(out.dataDir)) return fail("--data needs a directory");
    } else if (a == "--script") {
      if (!value(out.scriptPath)) return fail("--script needs a file");
    } else if (a == "--trace") {
      if (!value(out.tracePath)) return fail("--trace needs a file");
    } else if (a == "--wav") {
      if (!value(out.wavPath)) return fail("--wav needs a file");
    } else if (a == "--screenshot") {
      host::ScreenshotRequest r;
      std::string error;
      if (!value(v)) return fail("--screenshot needs N:FILE, wait:K:FILE or exit:FILE");
      if (!host::parseScreenshotRequest(v, r, error)) return fail(error);
      out.screenshots.push_back(r);
    } else if (a == "--fps") {
      if (!value(v) || !toNumber(v, n) || n < 0 || n > 1000)
        return fail("--fps takes a whole number from 0 to 1000");
      out.fps = static_cast<uint32_t>(n);
      out.window.fps = out.fps;
    } else if (a == "--scale") {
      if (!value(v) || !toNumber(v, n) || n < 1 || n > 16)
        return fail("--scale takes a whole number from 1 to 16");
      out.window.scale = static_cast<int>(n);
    } else if (a == "--mouse-sensitivity") {
      if (!value(v) || !toReal(v, x) || x <= 0 || x > 20)
        return fail("--mouse-sensitivity takes a number above 0 and at most 20");
      out.window.mouseSensitivity = x;
    } else if (a == "--volume") {
      if (!value(v) || !toReal(v, x) || x < 0 || x > 1)
        return fail("--volume takes a number from 0 to 1");
      out.window.volume = static_cast<float>(x);
    } else if (a == "--audio-buffer") {
      if (!value(v) || !toNumber(v, n) || n < 64 || n > 8192)
        return fail("--audio-buffer takes a whole number of frames from 64 to 8192");
      out.window.audioBufferFrames = static_cast<uint32_t>(n);
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (!out.scriptPath.empty() && !out.headless) return fail("--script needs --headless");
  return -1;
}

bool enterDataDirectory(const CommandLine& cl) {
  std::string dir = cl.dataDir;
  if (dir.empty()) {
    if (hasGameData(".")) return true;
    if (hasGameData(ZX_INSTALL_DATADIR)) dir = ZX_INSTALL_DATADIR;
  }
  if (dir.empty()) return true;  // the game itself reports what is missing
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zephraxon: cannot use the data directory %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace zx
