/*
 * Streams samples to a file behind a header whose sizes are known only at the end. open() writes a
 * header for zero samples, write() appends blocks and counts them, and close() builds the header
 * again from that count. Both headers come from wavHeader() and have the same length, so the
 * second exactly covers the first.
 */
#include "platform/wav_writer.h"

#include <algorithm>

namespace zx::platform {

namespace {

// Shifting puts the lowest byte first whatever the host's byte order.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// The array size admits only four-letter literals; their closing null is not written.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr size_t kSamplesPerWrite = 4096;

}  // namespace

std::vector<uint8_t> wavHeader(uint64_t samples) {
  // Fits 32 bits as long as samples is at most kMaxSamples, which write() ensures.
  const uint32_t dataBytes = static_cast<uint32_t>(samples * kBlockAlign);
  std::vector<uint8_t> h;
  h.reserve(WavWriter::kHeaderBytes);
  putTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field: 48,000 samples make 96,000 data bytes and
  // 96,036 here.
  put32(h, WavWriter::kHeaderBytes - 8 + dataBytes);
  putTag(h, "WAVE");
  putTag(h, "fmt ");
  put32(h, 16);  // size of the format chunk
  put16(h, 1);   // PCM
  put16(h, kChannels);
  put32(h, WavWriter::kSampleRate);
  put32(h, WavWriter::kSampleRate * kBlockAlign);  // bytes per second
  put16(h, kBlockAlign);
  put16(h, kBitsPerSample);
  putTag(h, "data");
  put32(h, dataBytes);
  return h;
}

WavWriter::~WavWriter() {
  close();
}

bool WavWriter::fail(const std::string& what) {
  error_ = what + " " + path_;
  if (!file_.error().empty()) error_ += ": " + file_.error();
  return false;
}

bool WavWriter::open(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  samples_ = 0;
  if (!file_.open(path)) return fail("cannot create");
  const std::vector<uint8_t> header = wavHeader(0);
  if (!file_.write(header.data(), header.size())) {
    file_.abandon();
    return fail("cannot write to");
  }
  return true;
}

bool WavWriter::write(std::span<const int16_t> samples) {
  if (!file_.isOpen()) {
    error_ = "no WAV file is open";
    return false;
  }
  // Subtracting from the limit can't wrap, as samples_ never exceeds it; adding the two counts
  // could.
  if (samples.size() > kMaxSamples - samples_) {
    error_ = "too many samples for " + path_;
    return false;
  }
  while (!samples.empty()) {
    const size_t n = std::min(samples.size(), kSamplesPerWrite);
    bytes_.clear();
    for (size_t k = 0; k < n; ++k) put16(bytes_, static_cast<uint16_t>(samples[k]));
    if (!file_.write(bytes_.data(), bytes_.size())) return fail("cannot write to");
    // Counted after each block, so a failure midway leaves out the block that failed.
    samples_ += n;
    samples = samples.subspan(n);
  }
  return true;
}

bool WavWriter::close() {
  // Lets open() and the destructor call this whether or not a file is open.
  if (!file_.isOpen()) return true;
  const std::vector<uint8_t> header = wavHeader(samples_);
  // A target written in place that can't go back (a pipe) keeps the header it began with.
  if (!file_.failed() && file_.seekable()) file_.writeAt(0, header.data(), header.size());
  if (!file_.commit()) return fail("cannot finish");
  return true;
}

}  // namespace zx::platform
