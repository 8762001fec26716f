// The window's timing, for the whole-program benchmark: with ZEPHRAXON_TIMING_LOG=FILE in the
// environment, the program keeps the moments (CLOCK_MONOTONIC, nanoseconds) of its presents, of
// the frames of the game loop, of the keys it read from the window and of how late each of its
// sleeps ended, and writes them into FILE at its end, one per line:
//
//   present NS        a picture was sent to the window (NS: when the send ended)
//   frame NS          the same, for a frame of the game loop
//   key NS            a key press was read from the window's events
//   pace NS LATE_NS   the frame clock's sleep to the next frame ended at NS, LATE_NS after its tick
//   sleep NS LATE_NS  the same for any other sleep (the program's timed waits)
//
// Without the variable nothing is kept. The shell reads the variable and checks the file as every
// output (it may not be a data file, the settings file or another output of the run).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zx::host {

class TimingLog {
 public:
  // Starts keeping the moments, to be written into `path` (absolute) at the end; "" keeps none.
  void start(const std::string& path);
  bool enabled() const { return !path_.empty(); }

  static uint64_t monotonicNs();
  void present(bool frame);
  void key();
  void sleepEnded(uint64_t lateNs, bool pace);
  // Writes the file; a failure is reported on standard error.
  void write() const;

 private:
  enum class Kind : uint8_t { Present, Frame, Key, Sleep, Pace };
  struct Entry {
    Kind kind;
    uint64_t ns;
    uint64_t lateNs;
  };
  std::string path_;
  std::vector<Entry> entries_;
};

}  // namespace zx::host
