/*
 * Opens outside files without waiting, feeds their lines to a callback and makes printable
 * excerpts for messages. forEachFileLine gets its stream from openRegularInput and refills one
 * buffer for each line, so the view handed to the callback holds only during that call.
 */
#include "platform/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zx::platform {

namespace {
struct FileCloser {
  std::FILE* file;
  ~FileCloser() {
    if (file) std::fclose(file);
  }
};
}  // namespace

RegularInput openRegularInput(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its type could
  // be checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    return {nullptr, 0, err, std::strerror(err)};
  }
  struct stat st {};
  // Checks the open descriptor rather than the path, so the file examined is the one read. A
  // failed fstat leaves st zeroed, which is reported as not a regular file.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool dir = S_ISDIR(st.st_mode);
    ::close(fd);
    return {nullptr, 0, 0, dir ? "is a directory" : "is not a regular file"};
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    // Saved first, since close() may overwrite errno.
    const int err = errno;
    ::close(fd);
    return {nullptr, 0, 0, std::strerror(err)};
  }
  return {file, static_cast<uint64_t>(st.st_size), 0, {}};
}

TextFileRead forEachFileLine(const std::string& path,
                             const std::function<bool(size_t, std::string_view)>& fn) {
  using Status = TextFileRead::Status;
  RegularInput input = openRegularInput(path);
  if (!input.file) {
    if (input.error == ENOENT) return {Status::Missing, {}};
    return {Status::Failed, std::move(input.reason)};
  }
  FileCloser in{input.file};
  std::string line;
  size_t lineNo = 0;
  for (;;) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::getc(in.file)) != EOF && c != '\n') {
      any = true;
      // Tested before appending: 4096 characters pass and one more fails. Comment text counts too,
      // as it is stripped later.
      if (line.size() >= kMaxTextLine)
        return {Status::Failed, "line " + std::to_string(lineNo + 1) + " is longer than " +
                                    std::to_string(kMaxTextLine) + " characters"};
      line.push_back(static_cast<char>(c));
    }
    if (std::ferror(in.file)) return {Status::Failed, std::strerror(errno)};
    // Nothing after the last line end is not a line: "a\n" and "a" both give one line.
    if (c == EOF && !any) break;
    ++lineNo;
    if (!fn(lineNo, uncommented(line))) return {Status::Stopped, {}};
    if (c == EOF) break;
  }
  return {Status::Read, {}};
}

std::string excerpt(std::string_view text) {
  constexpr size_t kMaxShown = 40;
  std::string out;
  size_t shown = 0;
  for (char ch : text) {
    // Counts input bytes, not output characters: 40 control bytes come out as 160 characters.
    if (shown == kMaxShown) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127) {
      out.push_back(ch);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
    ++shown;
  }
  return out;
}

}  // namespace zx::platform
