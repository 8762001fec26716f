#include "host/output_paths.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/dos_names.h"
#include "platform/output_file.h"

namespace zx::host {

namespace fs = std::filesystem;

std::string absoluteFromStart(const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

namespace {
// What names a file: its device and inode when it exists, else the identity of the directory it
// would be made in and its name there.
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

// The directory of a path and its last part.
FileIdentity placeOf(const fs::path& p) {
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return {st.st_dev, st.st_ino, p.filename().string(), true};
  return {};
}

FileIdentity identityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return {st.st_dev,
            st.st_ino,
            {},
            true,
            (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) || path.starts_with("/dev/") ||
                path.starts_with("/proc/")};
  // Not there yet: where the output writer would make it, its symbolic links followed.
  return placeOf(fs::path(platform::outputTargetOf(path)));
}

// True when the output of identity `out` is the file `in` names or, for an `anyCase` input, a
// file not yet there that would be made in its directory under its name in any case.
bool isInput(const FileIdentity& out, const RunFile& in) {
  if (out == identityOf(in.path)) return true;
  if (!in.anyCase || !out.known || out.name.empty()) return false;
  const FileIdentity inPlace = placeOf(fs::path(in.path));
  return inPlace.known && out.device == inPlace.device && out.inode == inPlace.inode &&
         platform::sameIgnoringAsciiCase(out.name, inPlace.name);
}
}  // namespace

std::vector<RunFile> dataFilesIn(const std::string& dataDir,
                                 std::span<const std::string_view> names) {
  std::error_code ec;
  const fs::path from = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
  const std::string dir = fs::canonical(from, ec).string();
  auto role = [&dir](std::string_view name) {
    return "the game's data file " + std::string(name) + " in " + dir;
  };
  std::vector<RunFile> files;
  // The names as written (which also covers a directory that can be entered but not listed) ...
  for (std::string_view name : names) files.push_back({(from / name).string(), role(name), true});
  // ... and every file the game could open under one of them, in whatever case it is there.
  for (fs::directory_iterator it(from, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string found = it->path().filename().string();
    for (std::string_view name : names)
      if (found != name && platform::sameIgnoringAsciiCase(found, name))
        files.push_back({(from / found).string(), role(found)});
  }
  return files;
}

std::string refusedOutput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs) {
  std::vector<FileIdentity> seen;
  for (const RunFile& out : outputs) {
    const FileIdentity id = identityOf(out.path);
    for (const RunFile& in : inputs)
      if (isInput(id, in)) return "refusing to write " + out.path + ": it is " + in.role;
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
