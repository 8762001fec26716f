#include "host/output_paths.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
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

std::string absoluteFromStart(const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

namespace {
// What names a file: its device and inode when it exists, else its directory's and its name.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  std::string name;
  bool known = false;
  // A device, a FIFO or a stream's name (/dev/stdout): written in place, so two outputs may
  // share it.
  bool special = false;
  bool operator==(const FileIdentity& o) const {
    return known && o.known && device == o.device && inode == o.inode && name == o.name;
  }
};

FileIdentity identityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return {st.st_dev,
            st.st_ino,
            {},
            true,
            (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) || path.starts_with("/dev/") ||
                path.starts_with("/proc/")};
  const fs::path p(path);
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  if (::stat(dir.c_str(), &st) == 0)
    return {st.st_dev, st.st_ino, p.filename().string(), true, false};
  return {};
}
}  // namespace

std::vector<RunFile> dataFilesIn(const std::string& dataDir) {
  std::error_code ec;
  const fs::path from = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
  const std::string dir = fs::canonical(from, ec).string();
  std::vector<RunFile> files;
  for (std::string_view name : kDataFiles)
    files.push_back(
        {(from / name).string(), "the game's data file " + std::string(name) + " in " + dir});
  return files;
}

std::string refusedOutput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs) {
  std::vector<FileIdentity> seen;
  for (const RunFile& out : outputs) {
    const FileIdentity id = identityOf(out.path);
    for (const RunFile& in : inputs)
      if (id == identityOf(in.path)) return "refusing to write " + out.path + ": it is " + in.role;
    for (size_t k = 0; k < seen.size(); ++k)
      if (!id.special && id == seen[k])
        return "refusing to write " + out.path + " twice: it is also " + outputs[k].role;
    seen.push_back(id);
  }
  return {};
}

std::string xdgBaseDir(const char* xdgValue, const char* home, const char* underHome) {
  // A relative value is invalid in the XDG layout and is ignored.
  if (xdgValue && xdgValue[0] == '/') return xdgValue;
  if (home && home[0] != '\0') return std::string(home) + "/" + underHome;
  return {};
}

}  // namespace zx::host
