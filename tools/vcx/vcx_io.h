// Reading and writing the game's picture (VCX) and palette files, and PNG files for the tools.
//
// A VCX file is two little-endian 16-bit words, width then height, followed by width x height
// palette indices, rows top to bottom. A palette file is raw red, green, blue triples of 6-bit
// DAC values (0..63).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zx::vcx {

struct Picture {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> pixels;  // width * height indices, row-major from the top-left corner

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What the header of a VCX file announces against what the file holds.
struct VcxInfo {
  bool hasHeader = false;  // at least the 4 header bytes are present
  uint16_t width = 0;
  uint16_t height = 0;
  uint64_t announcedBytes = 0;  // width * height
  uint64_t heldBytes = 0;       // file size minus the header
};

// 256 entries of red, green, blue, each 0..63.
using Palette = std::array<uint8_t, 768>;

// Each routine returns false and puts a one-line reason into `error` when it fails.
bool inspectVcx(const std::filesystem::path& file, VcxInfo& info, std::string& error);
// Reads a complete VCX file; a short or over-long pixel area is an error.
bool readVcx(const std::filesystem::path& file, Picture& picture, std::string& error);
bool writeVcx(const std::filesystem::path& file, const Picture& picture, std::string& error);
std::vector<uint8_t> encodeVcx(const Picture& picture);

// Reads a palette file: exactly 768 bytes, every component 0..63.
bool readPalette(const std::filesystem::path& file, Palette& palette, std::string& error);

// 8-bit RGB value of a palette entry (6-bit DAC value scaled to 0..255).
inline uint8_t dacTo8(uint8_t v) {
  return static_cast<uint8_t>((v * 255 + 31) / 63);
}

// PNG output: an indexed picture with the given palette, index 0 transparent when `transparent0`.
bool writeIndexedPng(const std::filesystem::path& file, const Picture& picture,
                     const Palette& palette, bool transparent0, std::string& error);
// PNG output of an RGBA image (width * height * 4 bytes).
bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<uint8_t>& rgba, std::string& error);

// A PNG read into memory: either the indices of a palette PNG (with its own palette in
// `pngPalette`), or RGBA pixels.
struct PngImage {
  int width = 0;
  int height = 0;
  bool indexed = false;
  std::vector<uint8_t> indices;                 // indexed: width * height
  std::vector<std::array<uint8_t, 4>> palette;  // indexed: the PNG's own palette with alpha
  std::vector<uint8_t> rgba;                    // not indexed: width * height * 4
};
bool readPng(const std::filesystem::path& file, PngImage& image, std::string& error);

}  // namespace zx::vcx
