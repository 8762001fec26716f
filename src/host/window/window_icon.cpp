#include "host/window/window_icon.h"

namespace zx::host {

std::vector<std::string> windowIconCandidates(const std::string& dataDir,
                                              const std::string& installDataDir,
                                              const std::string& iconsFromDataDir) {
  const std::string installed = iconsFromDataDir + "/hicolor/64x64/apps/" + kDesktopId + ".png";
  const std::string here = dataDir.empty() ? std::string() : dataDir + "/";
  return {here + "icons/zephraxon-64.png", here + installed, installDataDir + "/" + installed};
}

std::optional<platform::PngImage> loadWindowIcon(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    std::string error;
    std::optional<platform::PngImage> image = platform::readPng(path, error);
    if (image && image->width > 0 && image->height > 0) return image;
  }
  return std::nullopt;
}

}  // namespace zx::host
