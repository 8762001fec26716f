#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/output_rescue.h"

namespace zx::platform {

namespace {
// The permissions a new file gets: 0666 less the process's file mode mask.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string directoryOf(const std::string& path);

// The descriptor a name of the program's own streams stands for (/dev/stdout, /dev/fd/2,
// /proc/self/fd/1), or -1.
int ownStreamNumber(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string p(prefix);
    if (path.size() == p.size() + 1 && path.starts_with(p) && path.back() >= '1' &&
        path.back() <= '2')
      return path.back() - '0';
  }
  return -1;
}

// The file a path names with its symbolic links followed, even to a file not yet there (a
// dangling link names the file it would be), so the link itself is never replaced.
std::string followLinks(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  std::string p = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char link[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
    if (n <= 0) break;
    const std::string to(link, static_cast<size_t>(n));
    p = to.front() == '/' ? to : directoryOf(p) + "/" + to;
  }
  return p;
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pattern of the temporary file beside `target`: ".NAME.XXXXXX", with the name cut short
// when the whole would be longer than a file name may be.
std::string temporaryPattern(const std::string& target) {
  constexpr size_t kAdded = 8;        // the dot before, the dot and six letters after
  constexpr size_t kShortName = 200;  // what is kept of a long name
  std::string name = nameOf(target);
  if (name.size() + kAdded > NAME_MAX) name.resize(kShortName);
  return directoryOf(target) + "/." + name + ".XXXXXX";
}

// Gives the new file the old one's owner and group, as far as the process may: the owner only
// for a privileged process, the group when the process is one of its members. What can't be
// kept is left as the new file has it.
void keepOwner(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) == 0) return;
  (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}
}  // namespace

std::string outputTargetOf(const std::string& path) {
  return followLinks(path);
}

OutputFile::~OutputFile() {
  abandon();
}

bool OutputFile::fail(const std::string& what, int err) {
  if (!failed_) {
    error_ = what;
    if (err != 0) error_ += (what.empty() ? "" : ": ") + std::string(std::strerror(err));
  }
  failed_ = true;
  return false;
}

bool OutputFile::failWriting(int err) {
  fail("", err != 0 ? err : EIO);
  // What was written is of no use: its space (on a full disk) is given back at once.
  abandon();
  return false;
}

bool OutputFile::open(const std::string& path) {
  abandon();
  path_ = path;
  size_ = 0;
  target_.clear();
  temp_.clear();
  error_.clear();
  failed_ = false;
  inPlace_ = false;
  appending_ = false;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail("", EISDIR);
  int fd = -1;
  // The system's names of open streams (/dev/stdout, /dev/fd/N, /proc/self/fd/N) are written in
  // place whatever is behind them: a file the shell opened is not replaced.
  const bool streamName = path.starts_with("/dev/") || path.starts_with("/proc/");
  if (exists && (!S_ISREG(st.st_mode) || streamName)) {
    // A device or a FIFO: written as it is. A FIFO nobody reads is an error, not a wait.
    inPlace_ = true;
    appending_ = S_ISREG(st.st_mode);
    target_ = path;
    // The program's own streams are shared, not opened anew: what goes there follows what the
    // console wrote, at the same position.
    const int own = ownStreamNumber(path);
    fd = own >= 0 ? fcntl(own, F_DUPFD_CLOEXEC, 3)
                  : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                             (appending_ ? O_APPEND : 0));
    if (fd < 0) return fail("", errno);
    const int flags = own >= 0 ? -1 : fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  } else {
    target_ = followLinks(path);
    std::string pattern = temporaryPattern(target_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail("", errno);
    temp_ = name.data();
    rescueSlot_ = listOutputTemporary(temp_.c_str(), target_.c_str());
    // The owner first: changing it may clear the set-id bits the mode then restores.
    if (exists) keepOwner(fd, st);
    const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : newFileMode();
    if (fchmod(fd, mode) != 0) {
      const int err = errno;
      ::close(fd);
      abandon();
      return fail("", err);
    }
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    abandon();
    return fail("", err);
  }
  return true;
}

bool OutputFile::write(const void* data, size_t n) {
  if (failed_ || !file_) return false;
  if (n == 0) return true;
  errno = 0;
  if (std::fwrite(data, 1, n, file_) != n) return failWriting(errno);
  size_ += n;
  return true;
}

void OutputFile::writeThrough() {
  if (!file_) return;
  std::fflush(file_);
  std::setvbuf(file_, nullptr, _IONBF, 0);
  keepOutputTemporary(rescueSlot_);
}

bool OutputFile::truncateTo(uint64_t offset) {
  if (temp_.empty() || offset > size_ || !flush()) return false;
  errno = 0;
  if (ftruncate(fileno(file_), static_cast<off_t>(offset)) != 0 ||
      std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
    return failWriting(errno);
  size_ = offset;
  return true;
}

bool OutputFile::readBack(uint64_t from, uint64_t to, std::string& out) {
  if (temp_.empty() || from > to || to > size_ || !flush()) return false;
  // The temporary file is opened for reading and writing (mkostemp), the stream only writes.
  std::string bytes(static_cast<size_t>(to - from), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fileno(file_), bytes.data() + got, bytes.size() - got,
                            static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  out = std::move(bytes);
  return true;
}

bool OutputFile::noteStreamState() {
  if (failed_) return false;
  if (file_ && std::ferror(file_)) return fail("", errno != 0 ? errno : EIO);
  return true;
}

bool OutputFile::flush() {
  if (failed_ || !file_) return false;
  errno = 0;
  if (std::fflush(file_) != 0) return failWriting(errno);
  return true;
}

bool OutputFile::writeAt(long offset, const void* data, size_t n) {
  if (failed_ || !file_) return false;
  errno = 0;
  if (std::fseek(file_, offset, SEEK_SET) != 0) return failWriting(errno != 0 ? errno : ESPIPE);
  const uint64_t before = size_;
  if (!write(data, n)) return false;
  size_ = std::max(before, static_cast<uint64_t>(offset) + n);
  if (std::fseek(file_, 0, SEEK_END) != 0) return failWriting(errno != 0 ? errno : ESPIPE);
  return true;
}

bool OutputFile::seekable() const {
  return file_ && !appending_ && lseek(fileno(file_), 0, SEEK_CUR) >= 0;
}

bool OutputFile::commit() {
  if (!file_) return !failed_ && !path_.empty();
  errno = 0;
  if (!failed_ && std::fflush(file_) != 0) fail("", errno != 0 ? errno : EIO);
  if (!failed_ && std::ferror(file_)) fail("", errno != 0 ? errno : EIO);
  std::FILE* f = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0 && !failed_) fail("", errno != 0 ? errno : EIO);
  if (failed_) {
    abandon();
    return false;
  }
  if (!temp_.empty()) {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
      const int err = errno;
      abandon();
      return fail("", err);
    }
    unlistOutputTemporary(rescueSlot_);
    rescueSlot_ = -1;
    temp_.clear();
  }
  return true;
}

void OutputFile::abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  unlistOutputTemporary(rescueSlot_);
  rescueSlot_ = -1;
}

bool writeWholeFile(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  // A bare name is made in the current directory, which is there.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = "cannot create " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  OutputFile out;
  if (!out.open(path) || !out.write(text) || !out.commit()) {
    error = "cannot write " + path + ": " + out.error();
    return false;
  }
  return true;
}

}  // namespace zx::platform
