// A streaming writer of 16-bit mono PCM WAV files at 48 kHz.
//
// The header goes out first with empty sizes; samples are appended as they come, and close()
// writes the real sizes, so a long run never holds its audio in memory. The file's bytes depend
// only on the samples written. Failures give false and a message in error(), never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace zx::platform {

class WavWriter {
 public:
  static constexpr uint32_t kSampleRate = 48000;
  static constexpr uint32_t kHeaderBytes = 44;
  // The RIFF sizes are 32-bit: this many samples fit in one file (about 12 hours).
  static constexpr uint64_t kMaxSamples = (0xFFFFFFFFull - kHeaderBytes + 8) / 2;

  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  // Closes the file if still open (errors then go unreported).
  ~WavWriter();

  // Starts the file (written as every output is: see output_file.h) with a header with empty
  // sizes.
  bool open(const std::string& path);
  // Appends samples. Fails if the file is not open, a write fails or the file would grow past
  // kMaxSamples (nothing of that call is written then).
  bool write(std::span<const int16_t> samples);
  // Writes the final sizes into the header and closes the file; false if that fails. A writer
  // never opened, or already closed, closes with true.
  bool close();

  bool isOpen() const { return file_.isOpen(); }
  uint64_t samplesWritten() const { return samples_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);

  OutputFile file_;
  std::string path_;
  std::string error_;
  uint64_t samples_ = 0;
  std::vector<uint8_t> bytes_;  // little-endian staging for one write
};

// The 44-byte header of a PCM WAV file of `samples` 16-bit mono samples at 48 kHz.
std::vector<uint8_t> wavHeader(uint64_t samples);

}  // namespace zx::platform
