/*
 * Turns a path whose last part may be in the wrong case into the path of an existing entry that is
 * not a directory. Both lookups split the path in the same way and make the same choice among
 * several matches. One walks the directory at each call; the other keeps sorted listings and
 * compares the directory's stamp before using one.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/file_times.h"

namespace zx::platform {

namespace {
char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = asciiLower(c);
  return out;
}

// The directory part of `path` (with its separator, "./" for none) and the name after it.
struct DirAndName {
  std::string dir;
  // A view into the caller's path, so it must not outlive that string.
  std::string_view name;
  bool bare = false;  // no directory part: the result is the name alone
};
// "data/MADE.VCX" gives "data/" and "MADE.VCX"; a plain "MADE.VCX" gives "./" to search in, and
// `bare` keeps that "./" out of the result.
DirAndName splitDir(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {"./", path, true};
  return {std::string(path.substr(0, slash + 1)), path.substr(slash + 1), false};
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

constexpr size_t kMaxListings = 16;
}  // namespace

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

std::optional<std::string> findIgnoringAsciiCase(std::string_view path) {
  namespace fs = std::filesystem;
  const DirAndName p = splitDir(path);
  if (p.name.empty()) return std::nullopt;
  std::error_code ec;
  fs::directory_iterator it(p.dir, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!sameIgnoringAsciiCase(name, p.name)) continue;
    std::error_code typeEc;
    if (it->is_directory(typeEc)) continue;
    // Directory order is arbitrary, so the smallest name is kept to make the result repeatable.
    if (!best || name < *best) best = name;
  }
  if (!best) return std::nullopt;
  return p.bare ? *best : p.dir + *best;
}

std::optional<std::string> CaseFoldedNames::find(std::string_view path) {
  const DirAndName p = splitDir(path);
  if (p.name.empty()) return std::nullopt;
  struct stat st {};
  if (::stat(p.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  const DirStamp stamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  auto at = listings_.find(p.dir);
  // Declared out here because `listing` may point at it until the end of the function.
  Listing fresh;
  const Listing* listing = nullptr;
  if (at != listings_.end() && at->second.stamp == stamp) {
    listing = &at->second;
  } else {
    if (at != listings_.end()) listings_.erase(at);
    // Taken before the names are read: a directory that had only just changed at this moment might
    // change again during the reading without its times showing it.
    const int64_t now = realTimeNs();
    DIR* d = ::opendir(p.dir.c_str());
    if (!d) return std::nullopt;
    fresh.stamp = stamp;
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      fresh.byFolded[folded(name)].emplace_back(name);
    }
    ::closedir(d);
    for (auto& entry : fresh.byFolded) std::sort(entry.second.begin(), entry.second.end());
    struct stat after {};
    // The listing is kept only if the times are the same after the reading as before it and were
    // already old enough when it began. Otherwise it could miss a name and still match the stamp
    // later.
    const bool steady =
        ::stat(p.dir.c_str(), &after) == 0 && nanoseconds(after.st_mtim) == stamp.mtimeNs &&
        nanoseconds(after.st_ctim) == stamp.ctimeNs && settled(stamp.mtimeNs, stamp.ctimeNs, now);
    if (steady) {
      // All listings go at once when the table is full. No pointer into it is held at this point,
      // so nothing is left dangling.
      if (listings_.size() >= kMaxListings) listings_.clear();
      listing = &listings_.emplace(p.dir, std::move(fresh)).first->second;
    } else {
      listing = &fresh;  // for this lookup only
    }
  }
  const auto names = listing->byFolded.find(folded(p.name));
  if (names == listing->byFolded.end()) return std::nullopt;
  // Whether a name is a directory is asked at each lookup: a link may point elsewhere now.
  for (const std::string& name : names->second) {
    const std::string found = p.dir + name;
    if (!isDirectory(found)) return p.bare ? name : found;
  }
  return std::nullopt;
}

}  // namespace zx::platform
