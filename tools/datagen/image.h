// An 8-bit indexed picture being built by the generator, and how it becomes a VCX file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zx::datagen {

struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> px;

  Image() = default;
  Image(int width, int height, uint8_t fillValue = 0)
      : w(width), h(height), px(static_cast<size_t>(width) * height, fillValue) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  uint8_t get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y, uint8_t v) {
    if (inside(x, y)) px[static_cast<size_t>(y) * w + x] = v;
  }
  // The picture turned upside down (first row last): what a sprite drawn "up" must store so
  // that it shows the right way round.
  Image flippedVertically() const;
  Image mirrored() const;
  Image turnedHalf() const { return flippedVertically().mirrored(); }
};

// Writes the picture as a VCX file; throws std::runtime_error on failure.
void saveVcx(const std::filesystem::path& file, const Image& image);
// Writes raw bytes; throws std::runtime_error on failure.
void saveBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace zx::datagen
