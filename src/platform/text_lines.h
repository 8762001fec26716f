// Line-by-line reading of the small text formats (scripts, recordings, settings): each line with
// what follows a '#' removed, numbered from 1; a last line without a line end counts too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zx::platform {

// The longest line a file of these formats may have.
constexpr size_t kMaxTextLine = 4096;

// Strips what follows a '#'.
inline std::string_view uncommented(std::string_view line) {
  if (size_t hash = line.find('#'); hash != std::string_view::npos) return line.substr(0, hash);
  return line;
}

// The line without the blanks (spaces, tabs) around it and a carriage return at its end.
inline std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A `key = value` line split at its first '=', both sides trimmed; false when it has no '='.
inline bool splitKeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = trimBlanks(line.substr(0, eq));
  value = trimBlanks(line.substr(eq + 1));
  return true;
}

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
    if (!fn(lineNo, uncommented(line))) return false;
  }
  return true;
}

}  // namespace zx::platform

namespace zx::platform {

// An input of outside data opened as every one is: without waiting (a FIFO is seen for what it
// is before anything is read from it), and only when it is a regular file. The caller closes
// `file`.
struct RegularInput {
  std::FILE* file = nullptr;  // null when the file can't be read
  uint64_t size = 0;
  int error = 0;       // the system's error of a failed open (ENOENT: not there), else 0
  std::string reason;  // why it can't be read: the system's reason, "is a directory", "is not a
                       // regular file"
};
RegularInput openRegularInput(const std::string& path);

struct TextFileRead {
  enum class Status { Read, Missing, Stopped, Failed };
  Status status = Status::Read;
  // For Failed: what is wrong ("is a directory", "line 3 is longer than 4096 characters", the
  // system's reason).
  std::string reason;
};

// Reads the file at `path` line by line as forEachCommentedLine does, holding one line at a
// time. Only a regular file is read (a directory, a FIFO or a device is Failed at once, never
// waited on); a line longer than kMaxTextLine ends the reading as Failed.
TextFileRead forEachFileLine(const std::string& path,
                             const std::function<bool(size_t, std::string_view)>& fn);

// A short, printable excerpt of outside input for a message: at most 40 characters, other bytes
// than printable ASCII shown as \xNN, "..." when cut.
std::string excerpt(std::string_view text);

}  // namespace zx::platform
