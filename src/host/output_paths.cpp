#include "host/output_paths.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace zx::host {

namespace fs = std::filesystem;

namespace {
// Every file the game reads from its data directory.
constexpr std::array<std::string_view, 37> kDataFiles = {
    "made.vcx",     "title1.vcx",   "HELP1.VCX",    "tt8.vcx",      "orbc62.vcx",   "cop1.vcx",
    "orbc66.vcx",   "orbc63.vcx",   "bul1.vcx",     "m1.vcx",       "b1.vcx",       "b2.vcx",
    "b3.vcx",       "b4.vcx",       "orb12ex1.vcx", "orb12ex2.vcx", "orb12ex3.vcx", "orb12ex4.vcx",
    "orb12ex5.vcx", "orb12cb1.vcx", "orb12cb2.vcx", "orblowup.vcx", "smoke1.vcx",   "smoke2.vcx",
    "smoke3.vcx",   "clouds.vcx",   "orb1.vcx",     "grnd2air.vcx", "ob5.vcx",      "orb13.vcx",
    "jet1.vcx",     "orb12.vcx",    "orb6.vcx",     "tank1.vcx",    "tt5.pal",      "tt8.zon",
    "read.me"};
}  // namespace

std::string resolveOutputPath(const std::string& path, const std::string& startDir) {
  if (path.empty() || fs::path(path).is_absolute() || startDir.empty()) return path;
  return (fs::path(startDir) / path).lexically_normal().string();
}

bool isGameDataFile(const std::string& path, const std::string& dataDir, std::string& error) {
  std::error_code ec;
  const fs::path target(path);
  const fs::path dir =
      fs::weakly_canonical(dataDir.empty() ? fs::path(".") : fs::path(dataDir), ec);
  for (std::string_view name : kDataFiles) {
    const fs::path data = dir / name;
    const bool sameName =
        fs::weakly_canonical(target.parent_path().empty() ? fs::path(".") : target.parent_path(),
                             ec) == dir &&
        target.filename() == name;
    const bool sameFile =
        fs::exists(target, ec) && fs::exists(data, ec) && fs::equivalent(target, data, ec);
    if (sameName || sameFile) {
      error = "refusing to write " + path + ": it is the game's data file " + std::string(name) +
              " in " + dir.string();
      return true;
    }
  }
  return false;
}

std::string xdgBaseDir(const char* xdgValue, const char* home, const char* underHome) {
  // A relative value is invalid in the XDG layout and is ignored.
  if (xdgValue && xdgValue[0] == '/') return xdgValue;
  if (home && home[0] != '\0') return std::string(home) + "/" + underHome;
  return {};
}

}  // namespace zx::host
