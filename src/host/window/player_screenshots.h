// The player's screenshots (F12 in the window): the screen at its own size and a 4:3 picture of
// it as the monitor showed it, into the user's screenshots folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/screen_filter.h"

namespace zx::platform {
class Machine;
}

namespace zx::host {

// $XDG_DATA_HOME/zephraxon/screenshots, else $HOME/.local/share/zephraxon/screenshots (either
// argument may be null or empty; a relative XDG_DATA_HOME is ignored, as the XDG rules say).
// Empty when neither gives a place.
std::filesystem::path screenshotFolder(const char* xdgDataHome, const char* home);

// The size of the 4:3 picture of a w x h screen: 1600 x 1200 for the 320 x 200 screen (five
// columns and six rows for each pixel, exact), 1280 x 960 for the 640 x 400 text screen.
void fourByThreeSize(int w, int h, int& outW, int& outH);

// Writes "zephraxon-<stem>.png" (the screen) and "zephraxon-<stem>-4x3.png" into `folder`
// (made if missing), with "-2", "-3", ... after the stem when a file of that name exists.
// `written` gets the paths of the files made; false with a message when something failed. The
// 4:3 picture goes through `shapedFilter` at `strengthPercent` (the screen at its own size never
// does).
bool savePlayerScreenshot(const platform::Machine& m, const std::filesystem::path& folder,
                          const std::string& stem, std::vector<std::string>& written,
                          std::string& error, ScreenFilter shapedFilter = ScreenFilter::None,
                          int strengthPercent = kDefaultFilterStrength);

// A stem from the local time: "YYYYMMDD-HHMMSS".
std::string screenshotStem();

}  // namespace zx::host
