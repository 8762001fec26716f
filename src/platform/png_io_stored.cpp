/*
 * Builds a complete PNG in memory before any of it reaches the disk. Each public writer checks its
 * input and lays the picture out as scanlines, each led by a filter byte; writePng then wraps them
 * in a zlib stream and adds signature and chunks in the order PNG requires. The bytes go to an
 * OutputFile, whose error text is passed back if opening, writing or committing fails.
 */
#include "platform/png_io_stored.h"

#include <string>
#include <vector>

#include "platform/output_file.h"

namespace zx::platform::stored {

namespace {

// Works bit by bit: 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
// polynomial goes in without a branch. Inverting on entry and exit lets an earlier result be
// passed as `crc` to carry on from it.
uint32_t crc32(const uint8_t* bytes, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t n = 0; n < size; ++n) {
    crc ^= bytes[n];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  putBe32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks holding `raw`.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
  // The largest length a stored block's 16-bit field can hold.
  constexpr size_t kBlock = 65535;
  std::vector<uint8_t> z{0x78, 0x01};
  size_t at = 0;
  // The body runs once even for empty input, since the stream needs a block marked as last.
  do {
    const size_t len = raw.size() - at < kBlock ? raw.size() - at : kBlock;
    const bool last = at + len == raw.size();
    z.push_back(last ? 1 : 0);
    // Length, then its complement, both low byte first, unlike the big-endian numbers elsewhere in
    // a PNG.
    z.push_back(static_cast<uint8_t>(len));
    z.push_back(static_cast<uint8_t>(len >> 8));
    z.push_back(static_cast<uint8_t>(~len));
    z.push_back(static_cast<uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  } while (at < raw.size());
  // The Adler-32 checksum of the uncompressed bytes, which ends a zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521u;
    b = (b + a) % 65521u;
  }
  putBe32(z, (b << 16) | a);
  return z;
}

bool writePng(const std::filesystem::path& path, int w, int h, uint8_t colourType,
              const std::vector<uint8_t>* palette, const std::vector<uint8_t>& raw,
              std::string& error) {
  std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBe32(header, static_cast<uint32_t>(w));
  putBe32(header, static_cast<uint32_t>(h));
  // Eight bits a sample, the colour type (2 is RGB, 3 is paletted), then default compression and
  // filtering, no interlace.
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  putChunk(file, "IHDR", header);
  if (palette) putChunk(file, "PLTE", *palette);
  putChunk(file, "IDAT", storedZlib(raw));
  putChunk(file, "IEND", {});
  // Through the one output rule, as the native screenshots are.
  platform::OutputFile out;
  if (!out.open(path.string()) || !out.write(file.data(), file.size()) || !out.commit()) {
    error = "cannot write " + path.string() + ": " + out.error();
    return false;
  }
  return true;
}

}  // namespace

bool writePngRgb(const std::filesystem::path& path, int w, int h, const uint32_t* pixels,
                 std::string& error) {
  if (w <= 0 || h <= 0 || !pixels) {
    error = "empty picture";
    return false;
  }
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const uint32_t p =
          pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  return writePng(path, w, h, 2, nullptr, raw, error);
}

bool writePngIndexed(const std::filesystem::path& path, int w, int h, const uint8_t* indices,
                     const std::array<uint8_t, 768>& palette6bit, std::string& error) {
  if (w <= 0 || h <= 0 || !indices) {
    error = "empty picture";
    return false;
  }
  std::vector<uint8_t> palette;
  for (uint8_t v : palette6bit) {
    // Only the low six bits count; 63 becomes 255 and 32 becomes 129, rounded down.
    palette.push_back(static_cast<uint8_t>((v & 63u) * 255u / 63u));
  }
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* row = indices + static_cast<size_t>(y) * static_cast<size_t>(w);
    raw.insert(raw.end(), row, row + w);
  }
  return writePng(path, w, h, 3, &palette, raw, error);
}

}  // namespace zx::platform::stored
