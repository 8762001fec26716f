/*
 * Serves reads from one of three sources: a shared copy of the whole file, a short read-ahead
 * buffer, or the disk itself. Each record keeps its own position and disk reads name their offset,
 * so seeking and skipping only change a number. A counter of moments ties it together: a copy is
 * compared with the file once per moment, and read-ahead bytes are used only within the moment
 * they were read. Block and line reads both end in the same inner read, so they can be mixed on
 * one record.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/dos_names.h"
#include "platform/file_times.h"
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
constexpr uint16_t kOpReadLine = 0x60;

// Files up to this size are copied, as many as fit in the room for copies.
constexpr size_t kMaxCopiedFileBytes = 4 * 1024 * 1024;
constexpr size_t kMaxCopiedBytes = 16 * 1024 * 1024;
// Without a copy, a read smaller than this reads this much ahead; a larger one reads just itself.
constexpr uint32_t kReadAheadBytes = 16 * 1024;

FileStamp stampOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

// A missing directory inside the path also answers ENOENT and so gives 2; 3 is for a path part
// that is not a directory, a name too long or a loop of links.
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
  if (fd_ >= 0) ::close(fd_);
}

// "data/made.vcx" gives "data/", "made" and ".vcx". The three parts are cut separately, so joining
// them again need not give the path back.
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

// The directory is put in front after the name was cut, so its length does not count towards the
// 79 characters.
std::string Files::pathOf(std::string_view name) const {
  if (directory_.empty() || name.starts_with('/')) return std::string(name);
  std::string path = directory_;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

void Files::setCopies(bool on) {
  copies_ = on;
  if (!on) {
    copiesById_.clear();
    copiedBytes_ = 0;
  }
}

// A record that is still open is closed first, so one record can be opened again and again without
// leaking descriptors. On failure it stays closed, with the new name in it.
void Files::open(File& f, std::string_view name, bool text) {
  if (f.fd_ >= 0) {
    ::close(f.fd_);
    f.fd_ = -1;
  }
  f.name_ = std::string(name.substr(0, kMaxFileName));
  f.text_ = text;
  f.position_ = 0;
  f.copy_.reset();
  // The counter of moments starts at 1, so 0 marks the read-ahead buffer as unusable.
  f.aheadMoment_ = 0;
  // Opened without waiting, so that a FIFO is seen for what it is: only a regular file is a
  // data file (a directory, a FIFO or a device answers as a file that can't be opened). Reads of
  // a regular file do not heed the flag.
  constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const std::string path = pathOf(f.name_);
  int fd = ::open(path.c_str(), kOpenFlags);
  int err = fd >= 0 ? 0 : errno;
  if (fd < 0 && err == ENOENT) {
    // Not there as written: the file whose name differs only in case, as DOS would find it.
    if (const auto other = names_.find(path)) {
      fd = ::open(other->c_str(), kOpenFlags);
      // With no other spelling found, `err` stays ENOENT and the result is 2; a match that can't
      // be opened reports its own reason.
      if (fd < 0) err = errno;
    }
  }
  if (fd < 0) {
    ioResult_ = ioErrorFromErrno(err);
    noteFailedOpen(f, std::strerror(err));
    return;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ioResult_ = 5;
    noteFailedOpen(f, S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    return;
  }
  f.fd_ = fd;
  f.copy_ = copyOf(fd, stampOf(st));
  f.checkedMoment_ = moment_;
  ioResult_ = 0;
}

void Files::noteFailedOpen(const File& f, std::string reason) {
  failedOpen_ = {f.name_, pathOf(f.name_), std::move(reason)};
}

// Returns a kept copy when the stamp still matches, or else reads the whole file anew. A null
// result is no error: the caller then reads from disk.
std::shared_ptr<const FileBytes> Files::copyOf(int fd, const FileStamp& stamp) {
  if (!copies_ || stamp.size > static_cast<int64_t>(kMaxCopiedFileBytes)) return nullptr;
  const auto id = std::make_pair(stamp.dev, stamp.ino);
  auto at = copiesById_.find(id);
  if (at != copiesById_.end()) {
    if (at->second->stamp == stamp) return at->second;
    // The old copy leaves the count and the table here, but another open record that uses it keeps
    // its bytes alive.
    copiedBytes_ -= at->second->bytes.size();
    copiesById_.erase(at);
  }
  // A file changed in the same instant as it is copied could change again without its times
  // showing it: such a file is read from disk.
  if (!settled(stamp.mtimeNs, stamp.ctimeNs, realTimeNs())) return nullptr;
  auto copy = std::make_shared<FileBytes>();
  copy->stamp = stamp;
  copy->bytes.resize(static_cast<size_t>(stamp.size));
  size_t got = 0;
  while (got < copy->bytes.size()) {
    const ssize_t n =
        ::pread(fd, copy->bytes.data() + got, copy->bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    // An end before the expected size means the file was cut short meanwhile, so no copy is made.
    if (n <= 0) return nullptr;
    got += static_cast<size_t>(n);
  }
  struct stat after {};
  // A change during the copying could mix old and new bytes; the second stamp rules that out.
  if (fstat(fd, &after) != 0 || !(stampOf(after) == stamp)) return nullptr;
  if (copiedBytes_ + got > kMaxCopiedBytes) {
    for (auto it = copiesById_.begin(); it != copiesById_.end();) {
      // A count of 1 means that only this table holds the copy. Dropping one in use would free no
      // memory but would take it out of the count.
      if (it->second.use_count() == 1) {
        copiedBytes_ -= it->second->bytes.size();
        it = copiesById_.erase(it);
      } else {
        ++it;
      }
    }
    if (copiedBytes_ + got > kMaxCopiedBytes) return copy;  // for this open only
  }
  copiedBytes_ += got;
  copiesById_.emplace(id, copy);
  return copy;
}

void Files::require(const File& f, uint16_t op) const {
  if (f.fd_ < 0) runtimeError(kErrFileNotOpen, kFileSegment, op);
}

void Files::check(File& f, uint16_t op) {
  // Many small reads in a row cost one fstat at most, until `timePassed` moves the counter on.
  if (f.checkedMoment_ == moment_) return;
  f.checkedMoment_ = moment_;
  if (!f.copy_) return;
  struct stat st {};
  if (fstat(f.fd_, &st) != 0) runtimeError(kErrDiskRead, kFileSegment, op);
  const FileStamp stamp = stampOf(st);
  // The position is kept, so reading goes on at the same offset in the new bytes. If no new copy
  // can be made, the record reads from disk from here on.
  if (!(stamp == f.copy_->stamp)) f.copy_ = copyOf(f.fd_, stamp);
}

// Moves the position by what it delivers; fewer than n bytes means the end was reached.
uint32_t Files::read(File& f, uint8_t* out, uint32_t n, uint16_t op) {
  check(f, op);
  if (n == 0) return 0;
  if (f.copy_) {
    const auto& bytes = f.copy_->bytes;
    const int64_t size = static_cast<int64_t>(bytes.size());
    if (f.position_ >= size) return 0;
    const uint32_t got = static_cast<uint32_t>(std::min<int64_t>(n, size - f.position_));
    std::memcpy(out, bytes.data() + f.position_, got);
    f.position_ += got;
    return got;
  }
  // From the file: what is still ahead from an earlier read of this moment, then the rest
  // straight into the caller's buffer, or through the read-ahead buffer when it is small.
  uint32_t done = 0;
  // With a buffer of 16,384 bytes starting at 0, a read of 10 at 16,380 takes 4 bytes here; the
  // other 6 come from a new buffer starting at 16,384.
  if (f.aheadMoment_ == moment_ && f.position_ >= f.aheadStart_ &&
      f.position_ < f.aheadStart_ + static_cast<int64_t>(f.ahead_.size())) {
    const int64_t from = f.position_ - f.aheadStart_;
    done =
        static_cast<uint32_t>(std::min<int64_t>(n, static_cast<int64_t>(f.ahead_.size()) - from));
    std::memcpy(out, f.ahead_.data() + from, done);
    f.position_ += done;
  }
  // pread may deliver less than asked or be interrupted, so it is repeated until the wanted bytes
  // are there or the file ends. The position is left for the caller to move.
  auto preadAll = [&](uint8_t* to, size_t want) -> size_t {
    size_t got = 0;
    while (got < want) {
      const ssize_t r = ::pread(f.fd_, to + got, want - got, static_cast<off_t>(f.position_ + got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) runtimeError(kErrDiskRead, kFileSegment, op);
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return got;
  };
  if (done < n) {
    const uint32_t rest = n - done;
    if (rest >= kReadAheadBytes) {
      const size_t got = preadAll(out + done, rest);
      f.position_ += static_cast<int64_t>(got);
      done += static_cast<uint32_t>(got);
    } else {
      f.ahead_.resize(kReadAheadBytes);
      const size_t got = preadAll(f.ahead_.data(), kReadAheadBytes);
      // Cut to what came, so that bytes past the end of the file are never served as data.
      f.ahead_.resize(got);
      f.aheadStart_ = f.position_;
      f.aheadMoment_ = moment_;
      const uint32_t take = static_cast<uint32_t>(std::min<size_t>(rest, got));
      std::memcpy(out + done, f.ahead_.data(), take);
      f.position_ += take;
      done += take;
    }
  }
  return done;
}

int Files::readByte(File& f, uint16_t op) {
  uint8_t c = 0;
  return read(f, &c, 1, op) == 1 ? c : -1;
}

void Files::closeFile(File& f) {
  require(f, kOpClose);
  // The record is cleared before the result is looked at, so the destructor can't close the same
  // descriptor twice.
  const int rc = ::close(f.fd_);
  f.fd_ = -1;
  f.copy_.reset();
  f.aheadMoment_ = 0;
  if (rc != 0) runtimeError(kErrDiskRead, kFileSegment, kOpClose);
}

void Files::readBlock(File& f, void* buffer, uint32_t n) {
  if (readBlockCounted(f, buffer, n) != n) runtimeError(kErrDiskRead, kFileSegment, kOpRead);
}

uint32_t Files::readBlockCounted(File& f, void* buffer, uint32_t n) {
  require(f, kOpRead);
  const uint32_t got = read(f, static_cast<uint8_t*>(buffer), n, kOpRead);
  bytesRead_ += got;
  return got;
}

void Files::skipBytes(File& f, uint32_t n) {
  require(f, kOpRead);
  f.position_ += n;
}

void Files::seekFile(File& f, int32_t position) {
  require(f, kOpRead);
  if (position < 0) runtimeError(kErrDiskRead, kFileSegment, kOpSeek);
  f.position_ = position;
}

int32_t Files::fileSize(File& f) {
  require(f, kOpRead);
  check(f, kOpSize);
  int64_t size = 0;
  if (f.copy_) {
    size = f.copy_->stamp.size;
  } else {
    struct stat st {};
    if (fstat(f.fd_, &st) != 0) runtimeError(kErrDiskRead, kFileSegment, kOpSize);
    size = st.st_size;
  }
  return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

int32_t Files::filePosition(File& f) {
  require(f, kOpRead);
  return f.position_ > INT32_MAX ? INT32_MAX : static_cast<int32_t>(f.position_);
}

FileMark Files::mark(File& f) {
  FileMark m;
  m.name = f.name_;
  m.open = f.isOpen();
  m.text = f.text_;
  m.position = f.position_;
  return m;
}

// A mark of a closed record closes this one. An open mark reuses the open file when name and kind
// agree, and otherwise opens it by name again.
void Files::restore(File& f, const FileMark& mark) {
  if (!mark.open) {
    if (f.isOpen()) {
      ::close(f.fd_);
      f.fd_ = -1;
      f.copy_.reset();
      f.aheadMoment_ = 0;
    }
    f.name_ = mark.name;
    f.text_ = mark.text;
    return;
  }
  // The open below would overwrite a result the program has not yet read.
  const uint16_t result = ioResult_;
  if (!f.isOpen() || f.name_ != mark.name || f.text_ != mark.text) open(f, mark.name, mark.text);
  ioResult_ = result;
  f.position_ = mark.position;
}

// A line ends at LF, CR, CR LF, the mark 26 or the end of the file. An empty line and the end both
// give an empty string; `endOfText` tells them apart.
std::string Files::readLine(File& f) {
  require(f, kOpRead);
  std::string line;
  for (;;) {
    const int c = readByte(f, kOpReadLine);
    if (c < 0) break;
    if (c == 26) {
      --f.position_;  // the mark stays to be read
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      const int next = readByte(f, kOpReadLine);
      // A lone CR ends the line too, so the byte after it is given back. At the end of the file
      // nothing was read and the position must stay.
      if (next >= 0 && next != '\n') --f.position_;
      break;
    }
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  return line;
}

// Looks one byte ahead and steps back, so asking does not consume text; the mark 26 stays in place
// and the answer remains true.
bool Files::endOfText(File& f) {
  require(f, kOpRead);
  const int c = readByte(f, kOpReadLine);
  if (c < 0) return true;
  --f.position_;
  return c == 26;
}

}  // namespace zx::platform
