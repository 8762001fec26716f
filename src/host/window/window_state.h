// The window's size, position and fullscreen state, remembered from one run to the next in a
// state file of their own ($XDG_STATE_HOME/zephraxon/window.state, ~/.local/state/... without
// it), apart from the hand-written settings, which only --save-settings writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zx::host {

struct WindowState {
  int x = 0;  // the window's own area (inside its frame), in desktop coordinates
  int y = 0;
  int w = 0;
  int h = 0;
  bool fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Where the file is, or "" when neither XDG_STATE_HOME nor HOME says.
std::string windowStatePath(const char* xdgStateHome, const char* home);

// `key = value` lines: x, y, width, height (at least 1 and at most 32,767), fullscreen (yes or
// no). Nothing unless every key is there and valid: a damaged file is ignored.
std::optional<WindowState> parseWindowState(std::string_view text);
std::string formatWindowState(const WindowState& s);

// Reads the file as every input is read (a regular file only, never waited on, a line at a time,
// bounded). A missing file gives nothing; so does a bad one (not a regular file, unreadable, too
// long, damaged), with what is wrong in `problem`.
std::optional<WindowState> loadWindowState(const std::string& path, std::string& problem);
// Writes a new file beside the old one and renames it over it; false with the reason.
bool saveWindowState(const std::string& path, const WindowState& s, std::string& error);

}  // namespace zx::host
