// One of a run's own outputs written as text (the trace, the recording), with its failure said
// once on standard error: "zephraxon: cannot write the trace PATH: No space left on device".
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/output_file.h"

namespace zx::host {

class RunOutput {
 public:
  explicit RunOutput(std::string what) : what_(std::move(what)) {}
  RunOutput(const RunOutput&) = delete;
  RunOutput& operator=(const RunOutput&) = delete;

  // Starts writing `path`; false (said) when it can't be opened.
  bool open(const std::string& path);
  bool isOpen() const { return file_.isOpen(); }
  std::ostream& stream() { return stream_; }
  // Cuts the output to its first `bytes` bytes (see OutputFile::cutTo).
  bool cutTo(uint64_t bytes) {
    stream_.flush();
    return file_.cutTo(bytes);
  }
  // Says a failure of the writes so far, once.
  void check();
  // Completes the output (see OutputFile::commit); false (said) when it failed.
  bool finish();
  // True when it was asked for and could not be written.
  bool failed() const { return file_.failed(); }

 private:
  void say();
  std::string what_;
  platform::OutputFile file_;
  platform::OutputFileBuf buffer_{file_};
  std::ostream stream_{&buffer_};
  bool said_ = false;
};

}  // namespace zx::host
