#include "platform/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zx::platform {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr size_t kSamplesPerWrite = 4096;

}  // namespace

std::vector<uint8_t> wavHeader(uint64_t samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples * kBlockAlign);
  std::vector<uint8_t> h;
  h.reserve(WavWriter::kHeaderBytes);
  putTag(h, "RIFF");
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
  if (errno != 0) error_ += ": " + std::string(std::strerror(errno));
  return false;
}

bool WavWriter::open(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  samples_ = 0;
  errno = 0;
  file_.reset(std::fopen(path.c_str(), "wb"));
  if (!file_) return fail("cannot create");
  const std::vector<uint8_t> header = wavHeader(0);
  if (std::fwrite(header.data(), 1, header.size(), file_.get()) != header.size()) {
    file_.reset();
    return fail("cannot write to");
  }
  return true;
}

bool WavWriter::write(std::span<const int16_t> samples) {
  if (!file_) {
    error_ = "no WAV file is open";
    return false;
  }
  if (samples.size() > kMaxSamples - samples_) {
    errno = 0;
    return fail("too many samples for");
  }
  while (!samples.empty()) {
    const size_t n = std::min(samples.size(), kSamplesPerWrite);
    bytes_.clear();
    for (size_t k = 0; k < n; ++k) put16(bytes_, static_cast<uint16_t>(samples[k]));
    errno = 0;
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_.get()) != bytes_.size()) {
      return fail("cannot write to");
    }
    samples_ += n;
    samples = samples.subspan(n);
  }
  return true;
}

bool WavWriter::close() {
  if (!file_) return true;
  const std::vector<uint8_t> header = wavHeader(samples_);
  errno = 0;
  const bool ok = std::fseek(file_.get(), 0, SEEK_SET) == 0 &&
                  std::fwrite(header.data(), 1, header.size(), file_.get()) == header.size() &&
                  std::fflush(file_.get()) == 0;
  std::FILE* f = file_.release();
  const bool closed = std::fclose(f) == 0;
  if (!ok) return fail("cannot finish");
  if (!closed) return fail("cannot close");
  return true;
}

}  // namespace zx::platform
