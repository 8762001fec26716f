// Files as the program sees them: opened by name for reading with one-byte records, read as raw
// blocks or as text lines. An open is never fatal: it sets the I/O result, which the caller tests
// at once. Any other failed operation is a fatal run-time error.
//
// Every open opens the file and asks for its identity and times, and every close closes it, as
// the program asks. What is read comes from the file as it is on disk: a copy of a file's bytes,
// kept between opens, is used only while the file is the same (device, inode, size, modification
// and change time), checked at each open and, for a file kept open, at its first use after time
// has passed outside the program (`timePassed`: a frame shown, a wait). A file changed in the
// instant it was copied is not kept, and a file too large for the copies is read from disk as
// the program asks for its bytes, never more than one buffer ahead and never on a seek.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_names.h"

namespace zx::platform {

constexpr size_t kMaxFileName = 79;  // longer names are cut
constexpr size_t kMaxLine = 255;     // text lines keep at most this many characters

// Which file a file is and how it was when last seen: a copy of its bytes is good while this is.
struct FileStamp {
  uint64_t dev = 0, ino = 0;
  int64_t size = 0;
  int64_t mtimeNs = 0, ctimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file's bytes as they were when its stamp was taken.
struct FileBytes {
  FileStamp stamp;
  std::vector<uint8_t> bytes;
};

// One file record. Not copyable: it owns its open file. Its state is which file is open (its
// name as the program gave it, and the open descriptor) and the position of the next read;
// the rest says where its bytes come from.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool isOpen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  // Where the next read starts, in bytes from the start of the file (may be past its end).
  int64_t position() const { return position_; }

 private:
  friend class Files;
  int fd_ = -1;
  std::string name_;
  bool text_ = false;
  int64_t position_ = 0;
  // The copy of the file's bytes in use, and the moment it was last checked against the file.
  std::shared_ptr<const FileBytes> copy_;
  uint64_t checkedMoment_ = 0;
  // Without a copy: the bytes last read ahead from the file, good for one moment only.
  std::vector<uint8_t> ahead_;
  int64_t aheadStart_ = 0;
  uint64_t aheadMoment_ = 0;
};

struct SplitName {
  std::string dir;   // at most 67 characters, with its trailing separator
  std::string name;  // at most 8 characters
  std::string ext;   // from the name's first dot, at most 4 characters (dot included)
};
SplitName splitPath(std::string_view path);

// Which file a record has open and where it is in it, to take the record back there.
struct FileMark {
  std::string name;
  bool open = false;
  bool text = false;
  int64_t position = 0;
};

// The last open of a file that failed: the name as the program gave it, the path tried and the
// reason ("No such file or directory", "is not a regular file").
struct FailedOpen {
  std::string name;
  std::string path;
  std::string reason;
};

class Files {
 public:
  // The directory the names are taken from (the game's data directory); empty: the directory the
  // program was started in. An absolute name is taken as it is.
  void setDirectory(std::string dir) { directory_ = std::move(dir); }
  const std::string& directory() const { return directory_; }
  // Where `name` is opened from.
  std::string pathOf(std::string_view name) const;

  // Opens `name` (cut to 79 characters) for reading with one-byte records. Sets the I/O result:
  // 0 on success, 2 file not found, 3 path not found, 5 access denied, 4 too many open files.
  void openFile(File& f, std::string_view name) { open(f, name, false); }
  // Opens a text file for reading; same results.
  void openText(File& f, std::string_view name) { open(f, name, true); }
  // The I/O result of the last open; reading it clears it.
  uint16_t lastIoError() {
    uint16_t e = ioResult_;
    ioResult_ = 0;
    return e;
  }
  // The last open that failed (an empty name while none has), kept for the player's note on
  // standard error: the game's own message does not name the file.
  const FailedOpen& lastFailedOpen() const { return failedOpen_; }
  // Closes the file; closing a file that is not open is a fatal error (103).
  void closeFile(File& f);

  // Reads exactly n bytes; a short read is a fatal error (100).
  void readBlock(File& f, void* buffer, uint32_t n);
  // Reads up to n bytes and returns how many came; a short read is no error.
  uint32_t readBlockCounted(File& f, void* buffer, uint32_t n);
  // Moves the position on by n bytes (past the end is allowed: later reads then deliver nothing).
  void skipBytes(File& f, uint32_t n);
  void seekFile(File& f, int32_t position);
  int32_t fileSize(File& f);
  int32_t filePosition(File& f);

  // Where the record is; and the record taken back there (opened again when it holds another
  // file or none). The I/O result stays as it was.
  FileMark mark(File& f);
  void restore(File& f, const FileMark& mark);
  uint16_t ioResult() const { return ioResult_; }
  void setIoResult(uint16_t result) { ioResult_ = result; }

  // Reads the next line (at most 255 characters are kept, the rest of the line is skipped).
  std::string readLine(File& f);
  // True at the end of the file or when the next character is 26 (end-of-text mark).
  bool endOfText(File& f);

  // Time passed outside the program: each open file is checked against the disk again at its
  // next use, so a file replaced, changed or cut short meanwhile reads as it now is.
  void timePassed() { ++moment_; }
  // Whether files' bytes are copied and kept between opens (on by default); off, every read
  // goes to the file. For the benchmarks.
  void setCopies(bool on);

  // Bytes delivered by block reads so far (for the benchmarks).
  uint64_t bytesRead() const { return bytesRead_; }

 private:
  void open(File& f, std::string_view name, bool text);
  void noteFailedOpen(const File& f, std::string reason);
  void require(const File& f, uint16_t op) const;
  // Makes sure the file's copy (if any) is still the file, at most once a moment.
  void check(File& f, uint16_t op);
  // The copy of the file open on `fd`, kept or made; nullptr when it is not to be copied.
  std::shared_ptr<const FileBytes> copyOf(int fd, const FileStamp& stamp);
  // Up to n bytes from the position, from the copy or from the file.
  uint32_t read(File& f, uint8_t* out, uint32_t n, uint16_t op);
  int readByte(File& f, uint16_t op);  // -1 at the end

  std::string directory_;
  FailedOpen failedOpen_;
  uint16_t ioResult_ = 0;
  uint64_t bytesRead_ = 0;
  uint64_t moment_ = 1;
  bool copies_ = true;
  // The copies, by device and inode; those no open file uses are dropped when the room is short.
  std::map<std::pair<uint64_t, uint64_t>, std::shared_ptr<const FileBytes>> copiesById_;
  uint64_t copiedBytes_ = 0;
  CaseFoldedNames names_;
};

}  // namespace zx::platform
