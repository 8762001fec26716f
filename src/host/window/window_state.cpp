#include "host/window/window_state.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/output_paths.h"

namespace zx::host {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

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
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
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
    if (!ok) return std::nullopt;
  }
  if (seen != 31) return std::nullopt;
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
  namespace fs = std::filesystem;
  if (path.empty()) {
    error = "neither XDG_STATE_HOME nor HOME is set";
    return false;
  }
  const fs::path target(path);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = "cannot create " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  const fs::path temp =
      target.parent_path() / (target.filename().string() + ".new-" + std::to_string(getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << formatWindowState(s);
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace zx::host
