// PNG files for screenshots and for the picture tools. The files written carry no time stamp or
// other varying data: the same pixels always give the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zx::platform {

// Writes a w x h RGB picture from pixels 0x00RRGGBB, rows top to bottom. On failure returns false
// and says why in `error`.
bool writePngRgb(const std::filesystem::path& path, int w, int h, const uint32_t* pixels,
                 std::string& error);

// Writes a w x h paletted picture: one palette index a pixel and a 256-entry palette of 6-bit
// DAC values (red, green, blue), stored scaled to 8 bits as the display shows them.
bool writePngIndexed(const std::filesystem::path& path, int w, int h, const uint8_t* indices,
                     const std::array<uint8_t, 768>& palette6bit, std::string& error);

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes: red, green, blue, alpha
  // A paletted file also gives its indices (width * height) and its palette entries (8-bit red,
  // green, blue, alpha; alpha from the file's transparency chunk, 255 without one).
  bool indexed = false;
  std::vector<uint8_t> indices;
  std::vector<std::array<uint8_t, 4>> palette;
};

// Reads any PNG. Returns nothing, with the reason in `error`, when the file cannot be read or is
// not a valid PNG.
std::optional<PngImage> readPng(const std::filesystem::path& path, std::string& error);

}  // namespace zx::platform
