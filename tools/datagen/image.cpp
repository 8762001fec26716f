/*
 * Turns indexed pictures over by copying them into new ones, and writes pictures and raw bytes to
 * disk. A picture is first packed into one byte buffer, then goes through the same writer as other
 * data.
 */
#include "image.h"

#include <fstream>
#include <stdexcept>

namespace zx::datagen {

Image Image::flippedVertically() const {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.px[static_cast<size_t>(h - 1 - y) * w + x] = get(x, y);
  return out;
}

Image Image::mirrored() const {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.px[static_cast<size_t>(y) * w + (w - 1 - x)] = get(x, y);
  return out;
}

void saveBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers it.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void saveVcx(const std::filesystem::path& file, const Image& image) {
  // Each side must fit the header's two bytes, low byte first: 320 is stored as 0x40, 0x01.
  // Throwing here leaves an existing file untouched.
  if (image.w < 0 || image.w > 65535 || image.h < 0 || image.h > 65535)
    throw std::runtime_error(file.string() + ": picture too large");
  std::vector<uint8_t> bytes;
  bytes.reserve(4 + image.px.size());
  bytes.push_back(static_cast<uint8_t>(image.w & 0xFF));
  bytes.push_back(static_cast<uint8_t>((image.w >> 8) & 0xFF));
  bytes.push_back(static_cast<uint8_t>(image.h & 0xFF));
  bytes.push_back(static_cast<uint8_t>((image.h >> 8) & 0xFF));
  bytes.insert(bytes.end(), image.px.begin(), image.px.end());
  saveBytes(file, bytes);
}

}  // namespace zx::datagen
