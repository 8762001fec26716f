#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_names.h"
#include "platform/program_end.h"

namespace zx::platform {

namespace {
// Places reported by the run-time error line: one segment for the file services, one offset per
// operation.
constexpr uint16_t kFileSegment = 0x0F1E;
constexpr uint16_t kOpClose = 0x10;
constexpr uint16_t kOpRead = 0x20;
constexpr uint16_t kOpSeek = 0x30;
constexpr uint16_t kOpSize = 0x40;
constexpr uint16_t kOpPos = 0x50;
constexpr uint16_t kOpReadLine = 0x60;

constexpr size_t kReadBufferBytes = 64 * 1024;

uint16_t ioErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;
  }
}
}  // namespace

File::~File() {
  if (fp_) std::fclose(fp_);
}

SplitName splitPath(std::string_view path) {
  SplitName out;
  size_t slash = path.find_last_of('/');
  std::string_view dir =
      slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
  std::string_view rest = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = rest.find('.');
  std::string_view base = dot == std::string_view::npos ? rest : rest.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot);
  out.dir = std::string(dir.substr(0, 67));
  out.name = std::string(base.substr(0, 8));
  out.ext = std::string(ext.substr(0, 4));
  return out;
}

std::string Files::pathOf(std::string_view name) const {
  if (directory_.empty() || name.starts_with('/')) return std::string(name);
  std::string path = directory_;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

void Files::open(File& f, std::string_view name, bool text) {
  if (f.fp_) {
    std::fclose(f.fp_);
    f.fp_ = nullptr;
  }
  f.name_ = std::string(name.substr(0, kMaxFileName));
  f.text_ = text;
  // Opened without waiting, so that a FIFO is seen for what it is: only a regular file is a
  // data file (a directory, a FIFO or a device answers as a file that can't be opened).
  constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(pathOf(f.name_).c_str(), kOpenFlags);
  int err = fd >= 0 ? 0 : errno;
  if (fd < 0 && err == ENOENT) {
    // Not there as written: the file whose name differs only in case, as DOS would find it.
    if (const auto other = findIgnoringAsciiCase(pathOf(f.name_))) {
      fd = ::open(other->c_str(), kOpenFlags);
      if (fd < 0) err = errno;
    }
  }
  if (fd < 0) {
    ioResult_ = ioErrorFromErrno(err);
    return;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ioResult_ = 5;
    return;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* fp = fdopen(fd, "rb");
  if (!fp) {
    ioResult_ = ioErrorFromErrno(errno);
    ::close(fd);
    return;
  }
  // Sprites are read band by band many times a frame: a large buffer turns the dozens of small
  // band reads of a picture into a few reads of the file.
  if (!f.buffer_) f.buffer_ = std::make_unique<char[]>(kReadBufferBytes);
  std::setvbuf(fp, f.buffer_.get(), _IOFBF, kReadBufferBytes);
  f.fp_ = fp;
  ioResult_ = 0;
}

std::FILE* Files::require(File& f, bool /*text*/) {
  if (!f.fp_) runtimeError(kErrFileNotOpen, kFileSegment, kOpRead);
  return f.fp_;
}

void Files::closeFile(File& f) {
  if (!f.fp_) runtimeError(kErrFileNotOpen, kFileSegment, kOpClose);
  int rc = std::fclose(f.fp_);
  f.fp_ = nullptr;
  if (rc != 0) runtimeError(kErrDiskRead, kFileSegment, kOpClose);
}

void Files::readBlock(File& f, void* buffer, uint32_t n) {
  if (readBlockCounted(f, buffer, n) != n) runtimeError(kErrDiskRead, kFileSegment, kOpRead);
}

uint32_t Files::readBlockCounted(File& f, void* buffer, uint32_t n) {
  std::FILE* fp = require(f, false);
  if (n == 0) return 0;
  size_t got = std::fread(buffer, 1, n, fp);
  if (std::ferror(fp)) runtimeError(kErrDiskRead, kFileSegment, kOpRead);
  bytesRead_ += got;
  return static_cast<uint32_t>(got);
}

void Files::skipBytes(File& f, uint32_t n) {
  std::FILE* fp = require(f, false);
  if (n != 0 && std::fseek(fp, static_cast<long>(n), SEEK_CUR) != 0)
    runtimeError(kErrDiskRead, kFileSegment, kOpSeek);
}

void Files::seekFile(File& f, int32_t position) {
  std::FILE* fp = require(f, false);
  if (position < 0 || std::fseek(fp, position, SEEK_SET) != 0)
    runtimeError(kErrDiskRead, kFileSegment, kOpSeek);
}

int32_t Files::fileSize(File& f) {
  std::FILE* fp = require(f, false);
  struct stat st {};
  if (fstat(fileno(fp), &st) != 0) runtimeError(kErrDiskRead, kFileSegment, kOpSize);
  return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

int32_t Files::filePosition(File& f) {
  std::FILE* fp = require(f, false);
  long pos = std::ftell(fp);
  if (pos < 0) runtimeError(kErrDiskRead, kFileSegment, kOpPos);
  return pos > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pos);
}

FileMark Files::mark(File& f) {
  FileMark m;
  m.name = f.name_;
  m.open = f.fp_ != nullptr;
  m.text = f.text_;
  if (m.open) m.position = filePosition(f);
  return m;
}

void Files::restore(File& f, const FileMark& mark) {
  if (!mark.open) {
    if (f.fp_) {
      std::fclose(f.fp_);
      f.fp_ = nullptr;
    }
    f.name_ = mark.name;
    f.text_ = mark.text;
    return;
  }
  const uint16_t result = ioResult_;
  if (!f.fp_ || f.name_ != mark.name || f.text_ != mark.text) open(f, mark.name, mark.text);
  ioResult_ = result;
  if (f.fp_) seekFile(f, mark.position);
}

std::string Files::readLine(File& f) {
  std::FILE* fp = require(f, true);
  std::string line;
  for (;;) {
    int c = std::fgetc(fp);
    if (c == EOF) break;
    if (c == 26) {
      std::ungetc(c, fp);
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      int next = std::fgetc(fp);
      if (next != '\n' && next != EOF) std::ungetc(next, fp);
      break;
    }
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  if (std::ferror(fp)) runtimeError(kErrDiskRead, kFileSegment, kOpReadLine);
  return line;
}

bool Files::endOfText(File& f) {
  std::FILE* fp = require(f, true);
  int c = std::fgetc(fp);
  if (c == EOF) return true;
  std::ungetc(c, fp);
  return c == 26;
}

}  // namespace zx::platform
