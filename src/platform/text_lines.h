// Line-by-line reading of the small text formats (scripts, recordings, settings): each line with
// what follows a '#' removed, numbered from 1; a last line without a line end counts too.
#pragma once

#include <cstddef>
#include <string_view>

namespace zx::platform {

// Calls `fn(lineNumber, line)` for every line; stops early when `fn` returns false, and then
// returns false.
template <class Fn>
bool forEachCommentedLine(std::string_view text, Fn fn) {
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!fn(lineNo, line)) return false;
  }
  return true;
}

}  // namespace zx::platform
