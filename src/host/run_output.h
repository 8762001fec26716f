// One of a run's own outputs written as text (the trace, the recording), with its failure said
// once on standard error: "zephraxon: cannot write the trace PATH: No space left on device".
//
// What goes to stream() is held until the stream is flushed and then written with one write of
// the system, straight to the file: the writers flush once a frame (the trace) or once a group of
// input (the recording), so the file always ends with a whole frame, and an end the program does
// not handle (a crash) puts it in place as far as it got (see platform/output_rescue.h).
#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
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
  // Says a failure of the writes so far, once.
  void check();
  // Completes the output (see OutputFile::commit); false (said) when it failed.
  bool finish();
  // True when it was asked for and could not be written.
  bool failed() const { return file_.failed(); }

  // The offset in the output at which the next byte will be, what is held included. A writer
  // that may take back what it wrote (a recording of a flight that is rewound drops the frames
  // after the one it goes back to) notes it where it may come back to ...
  uint64_t offset() const { return file_.size() + held_.size(); }
  // ... and cuts the output back to it: false when it can't be (the output is written in place
  // on a device, a FIFO or a stream).
  bool truncateTo(uint64_t offset);
  // Reads back bytes [from, to) of the output, what is held written first (see
  // OutputFile::readBack).
  bool readBack(uint64_t from, uint64_t to, std::string& out);

 private:
  // Holds the text until it is flushed.
  class Held final : public std::streambuf {
   public:
    explicit Held(RunOutput& out) : out_(out) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    RunOutput& out_;
  };
  bool writeHeld();
  void say();
  std::string what_;
  platform::OutputFile file_;
  std::string held_;
  Held buffer_{*this};
  std::ostream stream_{&buffer_};
  bool said_ = false;
};

}  // namespace zx::host
