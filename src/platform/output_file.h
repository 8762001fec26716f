// The one way every output of the program is written (trace, WAV, screenshots, recordings,
// settings, the player's screenshots). A regular file (or a path where nothing is yet) is
// written to a new temporary file beside it, which replaces the target only when it is complete,
// with the target's permissions; a failed write removes only that temporary file. A symbolic
// link is followed: the file it names is replaced, the link stays. A target that is not a
// regular file (a device, a FIFO), or any file named as a stream (/dev/stdout, /dev/fd/N), is
// written in place and never removed. A file written over keeps its permissions, and its owner
// and group where the process may set them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zx::platform {

// The exit code of a run that could not write all the outputs asked of it (and of --help or
// --version that could not be written).
constexpr int kExitOutputFailed = 3;

// The file an output of `path` replaces or makes: the path with its symbolic links followed,
// also to a file not yet there (a dangling link names the file it would be).
std::string outputTargetOf(const std::string& path);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // An output neither committed nor abandoned is abandoned.
  ~OutputFile();

  // Starts writing `path`. False (with error()) when it can't be opened.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // The stream to write to (for libraries that want one); check with `noteStreamState`.
  std::FILE* stream() { return file_; }
  // Writes `n` bytes; false once any write has failed (the first failure's reason in error()).
  // A failed write drops the output at once (see abandon).
  bool write(const void* data, size_t n);
  bool write(const std::string& text) { return write(text.data(), text.size()); }
  // Marks the output failed when its stream reports an error (after writes made by a library).
  bool noteStreamState();
  // Flushes what is buffered to the file (a recording kept up to date as it goes).
  bool flush();
  // From now on every write goes to the file at once (no buffer: one write of the system per
  // call), and an end the program does not handle (a crash) puts the temporary file in the
  // target's place as it stands, as far as it was written (see output_rescue.h). For outputs
  // written a whole frame at a time: the trace and the recording.
  void writeThrough();
  // Bytes written so far from the start of the output (in place at the end of a file: from
  // where the writing began).
  uint64_t size() const { return size_; }
  // Drops what was written after the first `offset` bytes (a recording taking back frames that
  // were rewound); false when the target can't be cut (a device, a FIFO, a stream).
  bool truncateTo(uint64_t offset);
  // Reads back bytes [from, to) of what was written (a text kept as its flight is kept gives a
  // save what a cut takes away); false when they can't be (a target written in place, a failure).
  bool readBack(uint64_t from, uint64_t to, std::string& out);
  // Rewrites bytes at `offset` from the start (a WAV header); false when the target can't seek.
  bool writeAt(long offset, const void* data, size_t n);
  // Finishes the output: flushes it, closes it and puts the temporary file in the target's
  // place. False (with error()) on any failure, which leaves the target as it was.
  bool commit();
  // Drops the output: a temporary file is removed, the target stays as it was.
  void abandon();

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  // True when the target is written in place (a device, a FIFO).
  bool inPlace() const { return inPlace_; }
  // True when writeAt can work: a temporary file, or a target in place that can seek.
  bool seekable() const;

 private:
  bool fail(const std::string& what, int err);
  bool failWriting(int err);
  std::FILE* file_ = nullptr;
  std::string path_;    // as given
  std::string target_;  // the file replaced: the path with its symbolic links followed
  std::string temp_;    // the temporary file, empty when written in place
  std::string error_;
  int rescueSlot_ = -1;  // the temporary file's entry in the list of output_rescue.h
  uint64_t size_ = 0;
  bool failed_ = false;
  bool inPlace_ = false;
  bool appending_ = false;  // in place, at the end of a regular file behind a stream's name
};

// Writes `text` as the whole of the file `path` through an OutputFile, creating its directory
// first (the settings file, the window's remembered state). False with the reason in `error`:
// "cannot create DIR: why" or "cannot write PATH: why".
bool writeWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace zx::platform
