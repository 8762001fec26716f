/*
 * Turns the window's state into a small text file and back. loadWindowState() gathers a bounded
 * number of lines and hands them to parseWindowState(), which accepts all five keys or nothing;
 * saveWindowState() writes what formatWindowState() produces. The parser and the formatter must
 * agree on key names and values, or a saved state is refused at the next start.
 */
#include "host/window/window_state.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "host/output_paths.h"
#include "platform/output_file.h"
#include "platform/text_lines.h"

namespace zx::host {

namespace {
// Leaves `out` untouched on failure. The end must be reached, so "12px" is refused, and a number
// too large for int comes back as an error from from_chars.
bool number(std::string_view v, int low, int high, int& out) {
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n < low || n > high) return false;
  out = n;
  return true;
}
}  // namespace

std::string windowStatePath(const char* xdgStateHome, const char* home) {
  const std::string base = xdgBaseDir(xdgStateHome, home, ".local/state");
  return base.empty() ? std::string() : base + "/zephraxon/window.state";
}

std::optional<WindowState> parseWindowState(std::string_view text) {
  WindowState s;
  // One bit per key: 1 + 2 + 4 + 8 + 16 = 31 means all were seen. Without a height the sum is 23
  // and the text is refused. A repeated key sets the same bit again, and its last value stays.
  unsigned seen = 0;
  constexpr int kFar = 32767;
  const bool read = platform::forEachCommentedLine(text, [&](size_t, std::string_view line) {
    line = platform::trimBlanks(line);
    if (line.empty()) return true;
    std::string_view key, value;
    if (!platform::splitKeyValue(line, key, value)) return false;
    // Stays false for an unknown key, which is thus treated like a bad value.
    bool ok = false;
    if (key == "x") {
      ok = number(value, -kFar, kFar, s.x), seen |= 1;
    } else if (key == "y") {
      ok = number(value, -kFar, kFar, s.y), seen |= 2;
    } else if (key == "width") {
      ok = number(value, 1, kFar, s.w), seen |= 4;
    } else if (key == "height") {
      ok = number(value, 1, kFar, s.h), seen |= 8;
    } else if (key == "fullscreen") {
      ok = value == "yes" || value == "no";
      s.fullscreen = value == "yes";
      seen |= 16;
    }
    return ok;
  });
  if (!read || seen != 31) return std::nullopt;
  return s;
}

std::string formatWindowState(const WindowState& s) {
  std::ostringstream o;
  o << "# The window as it was when Zephraxon last ended (written by the game itself).\n"
    << "x = " << s.x << "\ny = " << s.y << "\nwidth = " << s.w << "\nheight = " << s.h
    << "\nfullscreen = " << (s.fullscreen ? "yes" : "no") << "\n";
  return o.str();
}

std::optional<WindowState> loadWindowState(const std::string& path, std::string& problem) {
  // Cleared first, so that nothing returned with an empty problem means there was no file or no
  // path, which is no fault.
  problem.clear();
  if (path.empty()) return std::nullopt;
  // Read as every input: a regular file, a line at a time, and no more lines than a state file
  // of a few keys could reasonably have.
  constexpr size_t kMaxLines = 64;
  std::string text;
  bool tooLong = false;
  const platform::TextFileRead read =
      platform::forEachFileLine(path, [&](size_t lineNo, std::string_view line) {
        // Sets the flag and returns false in one step, which ends the reading.
        if (lineNo > kMaxLines) return !(tooLong = true);
        // The line break is put back so that the parser can tell the lines apart again.
        text.append(line).push_back('\n');
        return true;
      });
  using Status = platform::TextFileRead::Status;
  if (read.status == Status::Missing) return std::nullopt;
  if (read.status == Status::Failed) {
    problem = read.reason;
  } else if (tooLong) {
    problem = "more than " + std::to_string(kMaxLines) + " lines";
  } else if (const std::optional<WindowState> state = parseWindowState(text)) {
    return state;
  } else {
    problem = "not a window state this program wrote";
  }
  return std::nullopt;
}

bool saveWindowState(const std::string& path, const WindowState& s, std::string& error) {
  // windowStatePath() gives an empty path when it finds no base directory. Loading passes over
  // that quietly, but saving reports it because the state would be lost.
  if (path.empty()) {
    error = "neither XDG_STATE_HOME nor HOME is set";
    return false;
  }
  // Written as every output is: replaced only once complete.
  return platform::writeWholeFile(path, formatWindowState(s), error);
}

}  // namespace zx::host
