/*
 * Finds the icon files by trying paths in order of preference, then packs the decoded pictures
 * into one list of 32-bit words. loadWindowIcons() builds the paths and loads once per size, and
 * iconListOf() takes what it returns. A size that cannot be found or read is left out without a
 * message, so the results may be short or empty.
 */
#include "host/window/window_icon.h"

namespace zx::host {

std::vector<std::string> windowIconCandidates(const std::string& dataDir,
                                              const std::string& installDataDir,
                                              const std::string& iconsFromDataDir, int size) {
  const std::string n = std::to_string(size);
  const std::string installed =
      iconsFromDataDir + "/hicolor/" + n + "x" + n + "/apps/" + kDesktopId + ".png";
  // An empty directory gets no slash, which would turn the relative paths into ones from the root.
  const std::string here = dataDir.empty() ? std::string() : dataDir + "/";
  return {here + "icons/zephraxon-" + n + ".png", here + installed,
          installDataDir + "/" + installed};
}

std::optional<platform::PngImage> loadWindowIcon(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    // The reason for a failed read is dropped, since the next path may still succeed.
    std::string error;
    std::optional<platform::PngImage> image = platform::readPng(path, error);
    if (image && image->width > 0 && image->height > 0) return image;
  }
  return std::nullopt;
}

std::vector<platform::PngImage> loadWindowIcons(const std::string& dataDir,
                                                const std::string& installDataDir,
                                                const std::string& iconsFromDataDir) {
  std::vector<platform::PngImage> icons;
  for (int size : kWindowIconSizes) {
    std::optional<platform::PngImage> icon =
        loadWindowIcon(windowIconCandidates(dataDir, installDataDir, iconsFromDataDir, size));
    // The search ends at the first readable picture, so one of the wrong dimensions leaves this
    // size out.
    if (icon && icon->width == size && icon->height == size &&
        icon->rgba.size() == static_cast<size_t>(size) * static_cast<size_t>(size) * 4)
      icons.push_back(std::move(*icon));
  }
  return icons;
}

std::vector<uint32_t> iconListOf(const std::vector<platform::PngImage>& icons) {
  std::vector<uint32_t> list;
  for (const platform::PngImage& icon : icons) {
    // The loop below reads four bytes per pixel, so a buffer of another length is skipped before
    // its width and height enter the list.
    if (icon.rgba.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * 4)
      continue;
    list.push_back(static_cast<uint32_t>(icon.width));
    list.push_back(static_cast<uint32_t>(icon.height));
    const size_t pixels = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
    for (size_t n = 0; n < pixels; ++n) {
      const uint8_t* p = icon.rgba.data() + 4 * n;
      // Moves alpha from the last byte to the top: the bytes 10 20 30 FF (hex) become 0xFF102030.
      list.push_back(static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                     static_cast<uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  return list;
}

}  // namespace zx::host
