// DOS finds a file whatever the case of its name: "MADE.VCX" opens "made.vcx". On a file system
// that tells cases apart, a name that is not there as written is looked for among the files of
// its directory, ignoring the case of ASCII letters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zx::platform {

// True when the names are equal but for the case of ASCII letters.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The path of a file (not a directory) in the directory of `path` whose name equals the last
// part of `path` ignoring ASCII case; when several do, the first in byte order. The directory
// part itself is taken as written. Nothing when there is none or the directory cannot be read.
std::optional<std::string> findIgnoringAsciiCase(std::string_view path);

// The same lookup, with each directory's names kept between lookups: a directory is listed again
// only when it changed (its identity, modification or change time differ), so a lookup in an
// unchanged directory costs one stat of it, and a file added, removed or renamed is found as it
// is. A listing made in the same instant as the directory's last change is not kept (a second
// change in that instant would leave the times as they were).
class CaseFoldedNames {
 public:
  std::optional<std::string> find(std::string_view path);

 private:
  struct DirStamp {
    uint64_t dev = 0, ino = 0;
    int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const DirStamp&) const = default;
  };
  struct Listing {
    DirStamp stamp;
    // Every name of the directory under its lower-case form, each list in byte order.
    std::unordered_map<std::string, std::vector<std::string>> byFolded;
  };
  std::unordered_map<std::string, Listing> listings_;  // by the directory as written
};

}  // namespace zx::platform
