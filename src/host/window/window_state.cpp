#include "host/window/window_state.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/output_paths.h"
#include "platform/output_file.h"
#include "platform/text_lines.h"

namespace zx::host {

namespace {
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
  unsigned seen = 0;
  constexpr int kFar = 32767;
  const bool read = platform::forEachCommentedLine(text, [&](size_t, std::string_view line) {
    line = platform::trimBlanks(line);
    if (line.empty()) return true;
    std::string_view key, value;
    if (!platform::splitKeyValue(line, key, value)) return false;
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

std::optional<WindowState> loadWindowState(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return parseWindowState(text.str());
}

bool saveWindowState(const std::string& path, const WindowState& s, std::string& error) {
  if (path.empty()) {
    error = "neither XDG_STATE_HOME nor HOME is set";
    return false;
  }
  // Written as every output is: replaced only once complete.
  return platform::writeWholeFile(path, formatWindowState(s), error);
}

}  // namespace zx::host
