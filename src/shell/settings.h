// The player's settings file, $XDG_CONFIG_HOME/zephraxon/settings.conf (~/.config/... without
// XDG_CONFIG_HOME): `key = value` lines for the window, the pacing, the mouse and the sound, `#`
// comments. The command line overrides it; a missing or damaged file never stops the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/window/window_options.h"

namespace zx {

// The settings are the window's options (all but the placement given on the command line and the
// present path, which the file does not hold).
using Settings = host::WindowOptions;

// Sets the setting `key` (scale, aspect, integer-scaling, fullscreen, pause-when-inactive,
// progress, fps, mouse-sensitivity, volume, audio-buffer, bind, filter, filter-strength,
// filter-screenshots) from its text; `bind` adds a binding. Returns an empty string, or what is
// wrong with the value
// ("takes a whole number from 1 to 16"), or "is not a setting" for an unknown key.
std::string setSetting(Settings& s, std::string_view key, std::string_view value);

// Where the settings file is, or "" when neither XDG_CONFIG_HOME nor HOME says.
std::string settingsPath();

// Reads settings text over `s`; each bad line is skipped, the first five reported on `err` as
// "zephraxon: settings.conf line N: what", then how many more there were.
void parseSettings(std::string_view text, Settings& s, std::FILE* err);
// Reads the file over `s`; a missing file leaves `s` as it is, silently. False (with a message
// on `err`) when the file is there but can't be read: not a regular file, unreadable, or with a
// line longer than the formats allow.
bool loadSettings(const std::string& path, Settings& s, std::FILE* err);

// The file's text for `s`: every setting, with comments.
std::string formatSettings(const Settings& s);
// Writes the file atomically (a new file in the same directory, renamed over the old one, with
// the old one's permissions; through a symbolic link to the file it names), creating its
// directory. False with a message in `error` when it can't.
bool saveSettings(const std::string& path, const Settings& s, std::string& error);

}  // namespace zx
