// The window's icon and identity on the desktop: the same id as the desktop entry, so taskbars,
// docks and Alt+Tab tie the window to its launcher, and the game's own icon.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/png_io.h"

namespace zx::host {

// The desktop id: the desktop entry is "<id>.desktop", the window's class is the id.
inline constexpr const char* kDesktopId = "io.github.zephraxon.Zephraxon";

// Where the icon may be, from the game's data directory `dataDir` (empty: the directory the
// program was started in): the build's own data, then the installed hicolor icon beside the
// installed data (`iconsFromDataDir`: the desktop's icon folder seen from the data directory),
// then the one of the configured prefix.
std::vector<std::string> windowIconCandidates(const std::string& dataDir,
                                              const std::string& installDataDir,
                                              const std::string& iconsFromDataDir);

// The first candidate that reads as a PNG, or nothing.
std::optional<platform::PngImage> loadWindowIcon(const std::vector<std::string>& candidates);

}  // namespace zx::host
