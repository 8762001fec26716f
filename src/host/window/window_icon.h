// The window's icon and identity on the desktop: the same id as the desktop entry, so taskbars,
// docks and Alt+Tab tie the window to its launcher, and the game's own icon at every size a
// panel, a switcher or a title bar asks for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_io.h"

namespace zx::host {

// The desktop id: the desktop entry is "<id>.desktop", the window's class is the id.
inline constexpr const char* kDesktopId = "io.github.zephraxon.Zephraxon";

// The sizes the window carries (the data generator draws each for its size; 64 is the one given
// to the window system's single icon).
inline constexpr std::array<int, 5> kWindowIconSizes = {16, 32, 48, 64, 128};
inline constexpr int kMainWindowIconSize = 64;

// Where the icon of `size` x `size` may be, from the game's data directory `dataDir` (empty: the
// directory the program was started in): the build's own data, then the installed hicolor icon
// beside the installed data (`iconsFromDataDir`: the desktop's icon folder seen from the data
// directory), then the one of the configured prefix.
std::vector<std::string> windowIconCandidates(const std::string& dataDir,
                                              const std::string& installDataDir,
                                              const std::string& iconsFromDataDir,
                                              int size = kMainWindowIconSize);

// The first candidate that reads as a PNG, or nothing.
std::optional<platform::PngImage> loadWindowIcon(const std::vector<std::string>& candidates);

// Every size of kWindowIconSizes that can be found and is square of its size, smallest first.
std::vector<platform::PngImage> loadWindowIcons(const std::string& dataDir,
                                                const std::string& installDataDir,
                                                const std::string& iconsFromDataDir);

// The icons as the desktop's window icon list (_NET_WM_ICON) holds them: for each, its width, its
// height, then its pixels row by row as 0xAARRGGBB.
std::vector<uint32_t> iconListOf(const std::vector<platform::PngImage>& icons);

}  // namespace zx::host
