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

// The largest picture a VCX file can hold for the game: the drawing loops compare the width as
// a signed 16-bit number, and the terrain's rows are counted in an unsigned 16-bit word.
constexpr uint32_t kMaxVcxWidth = 32767;
constexpr uint32_t kMaxVcxHeight = 65535;

// Why a routine failed, in one line, and what kind of failure it was (the tool's exit code).
struct Error {
  enum class Kind : uint8_t {
    Content,  // the file was read but is not what it should be (a short header, a bad palette)
    Input,    // an input could not be read at all (missing, a directory, a FIFO, a read error)
    Output,   // an output could not be written (its reason as the output writer gives it)
  };
  Kind kind = Kind::Content;
  std::string message;
};

// Each routine returns false and says why in `error` when it fails. Inputs are read only from
// regular files, opened without waiting, and never beyond what the format can hold; outputs
// go through the game's output writer (platform/output_file.h): a temporary file beside the
// target that replaces it only when complete, so a failed write leaves the target as it was.
bool inspectVcx(const std::filesystem::path& file, VcxInfo& info, Error& error);
// Reads a complete VCX file; a short or over-long pixel area is an error.
bool readVcx(const std::filesystem::path& file, Picture& picture, Error& error);
bool writeVcx(const std::filesystem::path& file, const Picture& picture, Error& error);
std::vector<uint8_t> encodeVcx(const Picture& picture);

// Reads a palette file: exactly 768 bytes, every component 0..63.
bool readPalette(const std::filesystem::path& file, Palette& palette, Error& error);

// 8-bit RGB value of a palette entry (6-bit DAC value scaled to 0..255).
inline uint8_t dacTo8(uint8_t v) {
  return static_cast<uint8_t>((v * 255 + 31) / 63);
}

// PNG output: an indexed picture with the given palette, index 0 transparent when `transparent0`.
bool writeIndexedPng(const std::filesystem::path& file, const Picture& picture,
                     const Palette& palette, bool transparent0, Error& error);
// PNG output of an RGBA image (width * height * 4 bytes).
bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<uint8_t>& rgba, Error& error);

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
// A PNG larger than a VCX picture can be, or one whose pixels could not fit in its file (deflate
// packs at most 1032 bytes into one), is refused from its header, before any pixel is allocated.
bool readPng(const std::filesystem::path& file, PngImage& image, Error& error);

}  // namespace zx::vcx
