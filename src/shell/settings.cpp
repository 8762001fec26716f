/*
 * Turns `key = value` text into window options and back again. Text read from memory or from a
 * file goes line by line through SettingsParser to setSetting, which checks one value and stores
 * it; what no line names keeps the value it had. In the other direction formatSettings builds the
 * whole text and saveSettings writes it. A repeated key replaces the earlier value, except `bind`,
 * which adds to a list.
 */
#include "shell/settings.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/output_paths.h"
#include "platform/gcc_restrict.h"
#include "platform/output_file.h"
#include "platform/text_lines.h"

namespace zx {

namespace {
// The number must fill the whole text, so "12x", " 5" and "+5" are refused, as is one too large
// for a long. `n` can change even when the answer is false: 17 against 1 to 16 leaves 17 in it, so
// callers store it only after success.
bool wholeNumber(std::string_view v, long lo, long hi, long& n) {
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  return !v.empty() && ec == std::errc{} && p == v.data() + v.size() && n >= lo && n <= hi;
}

// As with wholeNumber, the whole text must be the number, and `x` is to be used only when the
// answer is true.
bool realNumber(std::string_view v, double& x) {
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  // "nan" and "inf" are numbers to from_chars, not to a setting.
  return !v.empty() && ec == std::errc{} && p == v.data() + v.size() && std::isfinite(x);
#else
  // A C++ library without floating-point from_chars (the web build's): strtod in the "C" locale
  // the program keeps, held to from_chars's form (no leading space or '+', no hexadecimal).
  if (v.empty() || !(v[0] == '-' || v[0] == '.' || (v[0] >= '0' && v[0] <= '9'))) return false;
  // strtod would read "0x10" as 16.
  if (v.find_first_of("xX") != std::string_view::npos) return false;
  // A string_view need not end in a zero byte, which strtod needs to know where to stop.
  const std::string text(v);
  char* end = nullptr;
  // strtod sets errno on a range error but doesn't clear it on success, so an old error would
  // refuse a good number. "1e999" ends up refused through ERANGE.
  errno = 0;
  x = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(x);
#endif
}

// The words are matched in lower case only. `b` is untouched when the word is unknown, so a caller
// can pass the setting itself and keep its old value on a refusal.
bool yesNo(std::string_view v, bool& b) {
  if (v == "yes" || v == "true" || v == "on" || v == "1") {
    b = true;
    return true;
  }
  if (v == "no" || v == "false" || v == "off" || v == "0") {
    b = false;
    return true;
  }
  return false;
}

// Gives the shortest text that reads back as the same double, whatever the locale: 0.5 becomes
// "0.5". The 32 characters are enough for any double.
std::string real(double x) {
  char buf[32];
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return ec == std::errc{} ? std::string(buf, p) : std::string("0");
#else
  // Without floating-point to_chars (the web build, which saves no settings): 17 digits, which
  // read back as the same number.
  const int n = std::snprintf(buf, sizeof buf, "%.17g", x);
  return n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<size_t>(n))
                                                   : std::string("0");
#endif
}
}  // namespace

// The message leaves out the key, which the caller puts in front. Numbers are read into `n` or `x`
// and checked before they are stored, so a refused one changes nothing in `s`.
std::string setSetting(Settings& s, std::string_view key, std::string_view value) {
  long n = 0;
  double x = 0;
  if (key == "scale") {
    if (!wholeNumber(value, 1, 16, n)) return "takes a whole number from 1 to 16";
    s.scale = static_cast<int>(n);
    // Tells a size that was asked for from the default; formatSettings writes the scale as a
    // comment without it.
    s.scaleChosen = true;
  } else if (key == "aspect") {
    if (value == "4:3")
      s.aspect43 = true;
    else if (value == "square")
      s.aspect43 = false;
    else
      return "takes 4:3 or square";
  } else if (key == "integer-scaling") {
    if (!yesNo(value, s.integerScaling)) return "takes yes or no";
  } else if (key == "fullscreen") {
    if (!yesNo(value, s.fullscreen)) return "takes yes or no";
  } else if (key == "pause-when-inactive") {
    if (!yesNo(value, s.pauseWhenInactive)) return "takes yes or no";
  } else if (key == "progress") {
    if (!yesNo(value, s.progress)) return "takes on or off";
  } else if (key == "fps") {
    if (!wholeNumber(value, 0, 1000, n)) return "takes a whole number from 0 to 1000";
    // The range check comes first, so the cast can't meet a negative number.
    s.fps = static_cast<uint32_t>(n);
  } else if (key == "mouse-sensitivity") {
    if (!realNumber(value, x) || x <= 0 || x > 20) return "takes a number above 0 and at most 20";
    s.mouseSensitivity = x;
  } else if (key == "volume") {
    if (!realNumber(value, x) || x < 0 || x > 1) return "takes a number from 0 to 1";
    s.volume = static_cast<float>(x);
  } else if (key == "audio-buffer") {
    if (!wholeNumber(value, 64, 8192, n)) return "takes a whole number of frames from 64 to 8192";
    s.audioBufferFrames = static_cast<uint32_t>(n);
  } else if (key == "bind") {
    // Parsed into a local first, so a bad binding adds nothing to the list. Good ones add up:
    // reading the same text twice over one Settings lists each binding twice.
    host::KeyBinding b;
    if (std::string what = host::parseKeyBinding(value, b); !what.empty()) return what;
    s.bindings.push_back(b);
  } else if (key == "filter") {
    if (!host::parseScreenFilter(value, s.filter)) return "takes none, scanlines or crt";
  } else if (key == "filter-strength") {
    if (!wholeNumber(value, 0, 100, n)) return "takes a whole number of percent from 0 to 100";
    s.filterStrength = static_cast<int>(n);
  } else if (key == "filter-screenshots") {
    if (!yesNo(value, s.filterScreenshots)) return "takes yes or no";
  } else {
    return "is not a setting";
  }
  return {};
}

// The empty result is carried on by the callers: loadSettings takes it as nothing to read and
// succeeds, while saveSettings fails with a message.
std::string settingsPath() {
  const std::string base =
      host::xdgBaseDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config");
  return base.empty() ? std::string() : base + "/zephraxon/settings.conf";
}

namespace {
// The file's lines in order; the first few bad ones are reported, then how many more there were.
class SettingsParser {
 public:
  SettingsParser(Settings& s, std::FILE* err) : s_(s), err_(err) {}
  // The count of the rest is known only when the parser goes away, so its scope decides when this
  // line is printed. Eight bad lines give five messages and then "3 more".
  ~SettingsParser() {
    if (err_ && bad_ > kMaxReported)
      std::fprintf(err_, "zephraxon: settings.conf: %zu more bad lines skipped\n",
                   bad_ - kMaxReported);
  }
  // Returns true for a bad line too, so one mistake doesn't cost the player the settings after it.
  bool line(size_t lineNo, std::string_view line) {
    line = platform::trimBlanks(line);
    if (line.empty()) return true;
    std::string what;
    std::string_view key, value;
    if (!platform::splitKeyValue(line, key, value)) {
      what = "expected 'key = value', not '" + platform::excerpt(line) + "'";
    } else {
      what = setSetting(s_, key, value);
      // Puts the key in front of the message, as in "fps takes a whole number from 0 to 1000".
      if (!what.empty()) what = platform::excerpt(key) + " " + what;
    }
    // The order of the tests matters: without `err_` nothing is counted, and the count goes up
    // before it is compared, so the sixth bad line is counted but not printed.
    if (!what.empty() && err_ && ++bad_ <= kMaxReported)
      std::fprintf(err_, "zephraxon: settings.conf line %zu: %s\n", lineNo, what.c_str());
    return true;
  }

 private:
  static constexpr size_t kMaxReported = 5;
  Settings& s_;
  std::FILE* err_;
  size_t bad_ = 0;
};
}  // namespace

void parseSettings(std::string_view text, Settings& s, std::FILE* err) {
  SettingsParser parser(s, err);
  platform::forEachCommentedLine(
      text, [&](size_t lineNo, std::string_view line) { return parser.line(lineNo, line); });
}

// Lines take effect as they are read; a failure later in the file doesn't undo them.
bool loadSettings(const std::string& path, Settings& s, std::FILE* err) {
  if (path.empty()) return true;
  // The lambda ends the parser's life before the status is looked at, so its count of further bad
  // lines comes out ahead of the message about the file.
  const platform::TextFileRead read = [&] {
    SettingsParser parser(s, err);
    return platform::forEachFileLine(
        path, [&](size_t lineNo, std::string_view line) { return parser.line(lineNo, line); });
  }();
  // Any status but Failed counts as success, a missing file included.
  if (read.status != platform::TextFileRead::Status::Failed) return true;
  if (err)
    std::fprintf(err, "zephraxon: cannot read the settings file %s: %s\n", path.c_str(),
                 read.reason.c_str());
  return false;
}

// The values are written in the words setSetting accepts, so the text can be read back; a new
// setting needs its line here and its case there.
std::string formatSettings(const Settings& s) {
  std::string t;
  t += "# Zephraxon settings (written by zephraxon --save-settings; options on the command line\n";
  t += "# override them). One `key = value` a line; `#` starts a comment.\n";
  t += "# Window size as a multiple of 320 x 240 (1 to 16); without it the window opens at 3, or\n";
  t += "# as large as fits below that.\n";
  // Without a chosen scale the line reads "# scale = ...", so reading the file back leaves
  // scaleChosen unset.
  t += std::string(s.scaleChosen ? "" : "# ") + "scale = " + std::to_string(s.scale) + "\n";
  t += "# 4:3 (the VGA monitor's shape) or square (square pixels).\n";
  t += std::string("aspect = ") + (s.aspect43 ? "4:3" : "square") + "\n";
  t += "# Scale by whole multiples only (yes or no).\n";
  t += std::string("integer-scaling = ") + (s.integerScaling ? "yes" : "no") + "\n";
  t += "# Start in desktop fullscreen (yes or no).\n";
  t += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
  t += "# Pause the game while the window is in the background or minimised (yes or no).\n";
  t += std::string("pause-when-inactive = ") + (s.pauseWhenInactive ? "yes" : "no") + "\n";
  t += "# The flight's progress beside the picture, and its summary at the end (on or off).\n";
  t += std::string("progress = ") + (s.progress ? "on" : "off") + "\n";
  t += "# Frames per second (0: no pacing).\n";
  t += "fps = " + std::to_string(s.fps) + "\n";
  t += "# Pointer sensitivity (1.0: one screen pixel per pixel of motion).\n";
  t += "mouse-sensitivity = " + real(s.mouseSensitivity) + "\n";
  t += "# Speaker volume from 0 to 1.\n";
  // The float is widened first, so 0.1f is written as 0.10000000149011612, which narrows to the
  // same float when read.
  t += "volume = " + real(static_cast<double>(s.volume)) + "\n";
  t += "# Audio buffer in frames (64 to 8192).\n";
  t += "audio-buffer = " + std::to_string(s.audioBufferFrames) + "\n";
  t += "# The window's screen filter: none, scanlines or crt.\n";
  t += std::string("filter = ") + std::string(host::screenFilterName(s.filter)) + "\n";
  t += "# How strong the filter is, in percent (0 to 100; the brightness is kept at every one).\n";
  t += "filter-strength = " + std::to_string(s.filterStrength) + "\n";
  t += "# The 4:3 screenshot of F12 through the filter too (yes or no).\n";
  t += std::string("filter-screenshots = ") + (s.filterScreenshots ? "yes" : "no") + "\n";
  t += "# Key bindings, `bind = HOSTKEY PCKEY` (SDL's key names, then the script's names), over\n";
  t += "# the defaults:";
  // The list stays on one comment line. Each default ends in a comma, and the last comma is then
  // overwritten by the full stop, so the loop must leave the comma as the last character.
  ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
  for (const host::KeyBinding& b : host::defaultKeyBindings())
    t += " " + host::formatKeyBinding(b) + ",";
  ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
  t.back() = '.';
  t += "\n";
  // Only the player's own bindings become live lines, in their order in the list.
  for (const host::KeyBinding& b : s.bindings) t += "bind = " + host::formatKeyBinding(b) + "\n";
  return t;
}

// An empty path is an error here, since the player asked for a file and there is nowhere to put
// it.
bool saveSettings(const std::string& path, const Settings& s, std::string& error) {
  if (path.empty()) {
    error = "neither XDG_CONFIG_HOME nor HOME is set";
    return false;
  }
  // Written as every output is: the file is replaced only once complete, keeps its
  // permissions, and a symbolic link to it stays a link.
  return platform::writeWholeFile(path, formatSettings(s), error);
}

}  // namespace zx
