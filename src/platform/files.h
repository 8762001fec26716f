// Files as the program sees them: opened by name for reading with one-byte records, read as raw
// blocks or as text lines. An open is never fatal: it sets the I/O result, which the caller tests
// at once. Any other failed operation is a fatal run-time error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zx::platform {

constexpr size_t kMaxFileName = 79;  // longer names are cut
constexpr size_t kMaxLine = 255;     // text lines keep at most this many characters

// One file record. Not copyable: it owns its open file.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool isOpen() const { return fp_ != nullptr; }
  const std::string& name() const { return name_; }

 private:
  friend class Files;
  std::FILE* fp_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the read buffer, kept across re-opens of the record
  std::string name_;
  bool text_ = false;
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
  int32_t position = 0;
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

  // Bytes delivered by block reads so far (for the benchmarks).
  uint64_t bytesRead() const { return bytesRead_; }

  // Reads the next line (at most 255 characters are kept, the rest of the line is skipped).
  std::string readLine(File& f);
  // True at the end of the file or when the next character is 26 (end-of-text mark).
  bool endOfText(File& f);

 private:
  void open(File& f, std::string_view name, bool text);
  std::FILE* require(File& f, bool text);
  std::string directory_;
  uint16_t ioResult_ = 0;
  uint64_t bytesRead_ = 0;
};

}  // namespace zx::platform
