// DOS finds a file whatever the case of its name: "MADE.VCX" opens "made.vcx". On a file system
// that tells cases apart, a name that is not there as written is looked for among the files of
// its directory, ignoring the case of ASCII letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zx::platform {

// True when the names are equal but for the case of ASCII letters.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The path of a file (not a directory) in the directory of `path` whose name equals the last
// part of `path` ignoring ASCII case; when several do, the first in byte order. The directory
// part itself is taken as written. Nothing when there is none or the directory cannot be read.
std::optional<std::string> findIgnoringAsciiCase(std::string_view path);

}  // namespace zx::platform
