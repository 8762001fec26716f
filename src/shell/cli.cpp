/*
 * Turns the program's arguments into a CommandLine and, for a full run, lays them over the
 * settings file. parseCommandLine walks the arguments once from left to right and writes into the
 * structure it is given, so what the caller put there stays unless an option changes it.
 * configureRun relies on that and parses twice: first into a throwaway, to learn whether the run
 * ends at once or needs the settings, then over the loaded settings. In both, a negative result
 * means go on and anything else is the exit code.
 */
#include "shell/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/output_file.h"

namespace zx {

namespace {
// The options and defaults quoted here are plain text, not derived from the parser or the
// settings, so a change to either has to be made here as well.
constexpr const char* kHelp =
    "Usage: zephraxon [OPTION]...\n"
    "Fly a helicopter over scrolling terrain: steer with the mouse, the left button climbs\n"
    "(the helicopter is drawn smaller), the right button descends, both buttons (or the middle\n"
    "button) fire the gun; Enter launches rockets, Space drops a bomb, keypad 1 fires a missile,\n"
    "= and - change the speed, keypad 2 4 6 8 move, keypad 5 shows the keys, Esc the menu.\n"
    "A game controller works too (see docs/window.md). Without a keypad, in flight: W A S D\n"
    "(and X) move, Z fires a missile, F1 shows the keys; at the menu and the pictures every\n"
    "key is itself (S is the sound). settings.conf lines `bind = HOSTKEY PCKEY` bind others.\n"
    "Holding Backspace rewinds the flight (up to 60 s), F2 saves the flight and F4 loads it\n"
    "again. In the window F9 shows the boxes the game tests, F3 the flight's progress, F12\n"
    "saves a screenshot.\n"
    "\n"
    "Options:\n"
    "  --data DIR             run with DIR as the data directory (default: the current\n"
    "                         directory if it holds the game's data, else the installed data)\n"
    "  --fps N                frames per second in the window (default 30, 0 for no pacing)\n"
    "  --scale N              window size as a multiple of 320 x 240 (default 3)\n"
    "  --fullscreen           start in desktop fullscreen (Alt+Enter toggles)\n"
    "  --square-pixels        show square pixels instead of the VGA monitor's 4:3 shape\n"
    "  --integer-scaling      scale by whole multiples only\n"
    "  --no-pause-when-inactive  fly on while the window is in the background\n"
    "  --progress             show the flight's progress beside the picture (F3 switches it)\n"
    "                         and its summary on the console at the end of the game\n"
    "  --no-progress          neither (the default)\n"
    "  --mouse-sensitivity X  pointer sensitivity (1.0: one screen pixel per pixel of motion)\n"
    "  --volume X             speaker volume from 0 to 1 (default 0.25)\n"
    "  --audio-buffer N       audio buffer in frames (default 1024)\n"
    "  --filter NAME          the window's screen filter: none (default), scanlines or crt\n"
    "  --filter-strength N    how strong the filter is, 0 to 100 percent (default 100)\n"
    "  --no-mouse             run as if no mouse driver were installed\n"
    "  --save-settings        save the window, pacing, mouse and sound settings given (with\n"
    "                         those of the settings file) in\n"
    "                         $XDG_CONFIG_HOME/zephraxon/settings.conf, and exit\n"
    "  --record FILE          write the run's input to FILE as a script that replays it\n"
    "                         exactly with --headless --script FILE\n"
    "  --headless             no window and no audio: a virtual clock and scripted input\n"
    "  --script FILE          the input of a headless run (see docs/headless.md)\n"
    "  --screenshot N:FILE    a PNG of the screen once frame N has been presented;\n"
    "                         wait:K:FILE at the K-th wait for typed input; exit:FILE at the end\n"
    "  --screenshot-overlay N:FILE  the same with the boxes the game tests drawn over it\n"
    "  --trace FILE           one JSON line of game state per frame\n"
    "  --wav FILE             the speaker's output as a 16-bit mono WAV file\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Exit status: 0 after Quit or the window's close, 1 for a stop (a missing data file, the\n"
    "zone file, the window, the settings), 2 for a bad option, an unreadable script or a refused\n"
    "output (onto a data file, the script, the settings file or another output), 3 when an\n"
    "output could not be written (a headless run, --help, --version), 100 and up for a fatal\n"
    "run-time error, 128 + N after signal N.\n";

// The options that are settings, and their keys in the settings file.
constexpr std::pair<std::string_view, std::string_view> kSettingOptions[] = {
    {"--fps", "fps"},
    {"--scale", "scale"},
    {"--mouse-sensitivity", "mouse-sensitivity"},
    {"--volume", "volume"},
    {"--audio-buffer", "audio-buffer"},
    {"--filter", "filter"},
    {"--filter-strength", "filter-strength"},
};

}  // namespace

// Options take effect as they are met, and the first one that ends the run wins: `--help --bogus`
// prints the help and returns 0, while `--bogus --help` returns 2. After a failure `out` holds the
// options before the bad one, so use it only when the result is -1.
int parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::FILE* stdOut,
                     std::FILE* err) {
  auto fail = [&](const std::string& what) {
    std::fprintf(err, "zephraxon: %s\nTry 'zephraxon --help'.\n", what.c_str());
    return 2;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so that the loop does not
    // read it as an option. With `--trace t.json --no-mouse`, i goes from 0 to 1 here and the next
    // turn starts at 2. The value is not examined, so a following option name would be taken as
    // the value. When the option comes last, the result is false and v is unchanged. The reference
    // `a` still names the option afterwards.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "--version") {
      if (a == "--help")
        std::fputs(kHelp, stdOut);
      else
        std::fprintf(stdOut, "zephraxon %s\n", ZX_VERSION);
      // Output to a stream may be buffered, so a failed write may show only at the flush; ferror
      // also reports one that failed earlier. Without both tests, lost help text could still end
      // with status 0.
      if (std::fflush(stdOut) == 0 && !std::ferror(stdOut)) return 0;
      std::fprintf(err, "zephraxon: cannot write %s: %s\n",
                   a == "--help" ? "the help" : "the version", std::strerror(errno));
      return platform::kExitOutputFailed;
    }
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--no-mouse") {
      out.noMouse = true;
    } else if (a == "--fullscreen") {
      out.window.fullscreen = true;
      out.window.placementGiven = true;
    } else if (a == "--square-pixels") {
      out.window.aspect43 = false;
    } else if (a == "--integer-scaling") {
      out.window.integerScaling = true;
    } else if (a == "--no-pause-when-inactive") {
      out.window.pauseWhenInactive = false;
    } else if (a == "--progress") {
      out.window.progress = true;
    } else if (a == "--no-progress") {
      out.window.progress = false;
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
    } else if (a == "--screenshot-overlay") {
      host::ScreenshotRequest r;
      std::string error;
      if (!value(v)) return fail("--screenshot-overlay needs N:FILE, wait:K:FILE or exit:FILE");
      if (!host::parseScreenshotRequest(v, r, error)) return fail(error);
      // The request syntax is that of --screenshot, so the flag is set after parsing and before
      // the request is copied into the list, which both options share in command-line order.
      r.overlay = true;
      out.screenshots.push_back(r);
    } else if (a == "--record") {
      if (!value(out.recordPath)) return fail("--record needs a file");
    } else if (a == "--save-settings") {
      // Only noted here; configureRun saves after the whole line is parsed, so options after this
      // one are saved too.
      out.saveSettings = true;
    } else if (const auto* o = std::find_if(std::begin(kSettingOptions), std::end(kSettingOptions),
                                            [&a](const auto& option) { return option.first == a; });
               o != std::end(kSettingOptions)) {
      // setSetting's empty result means success; other text is the complaint, printed after the
      // option's name. A final `--fps` without a value gives "--fps needs a value".
      std::string what = value(v) ? setSetting(out.window, o->second, v) : "needs a value";
      if (!what.empty()) return fail(a + " " + what);
      if (a == "--scale") out.window.placementGiven = true;
    } else {
      // Names must match whole and there are no positional arguments, so `--fps=60` and a stray
      // file name both end here.
      return fail("unknown option '" + a + "'");
    }
  }
  // Tested after the loop so that --script and --headless may come in either order.
  if (!out.scriptPath.empty() && !out.headless) return fail("--script needs --headless");
  return -1;
}

int configureRun(const std::vector<std::string>& args, CommandLine& out, std::FILE* stdOut,
                 std::FILE* err) {
  // A first look finds --help, --version, bad options and whether the run is headless.
  CommandLine probe;
  // Help, version and error output appear in this pass, before the settings file is touched.
  if (const int code = parseCommandLine(args, probe, stdOut, err); code >= 0) return code;
  CommandLine cl;
  const std::string path = settingsPath();
  bool settingsReadable = true;
  // A headless run reads the file only when it also saves: the settings saved come from cl.window,
  // so the file's own values must be in it first or the save would leave them out.
  if (!probe.headless || probe.saveSettings) {
    settingsReadable = loadSettings(path, cl.window, err);
  }
  // Parsing after the load lets the command line win: with fps 60 in the file, `--fps 30` gives
  // 30. The same arguments passed the first parse, so the result is not tested again.
  parseCommandLine(args, cl, stdOut, err);
  if (cl.saveSettings) {
    if (!settingsReadable) {
      // Replacing it would lose what the player has there.
      std::fprintf(err, "zephraxon: settings not saved: %s could not be read and is kept\n",
                   path.c_str());
      return 1;
    }
    std::string error;
    if (!saveSettings(path, cl.window, error)) {
      std::fprintf(err, "zephraxon: settings not saved: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stdOut, "Settings saved in %s\n", path.c_str());
    return 0;
  }
  // The caller's structure is replaced only when the run goes on; every earlier return leaves it
  // as it was.
  out = std::move(cl);
  return -1;
}

}  // namespace zx
