#include "vcx_io.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace zx::vcx {
namespace {

bool readAll(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + file.string();
    return false;
  }
  return true;
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool inspectVcx(const std::filesystem::path& file, VcxInfo& info, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readAll(file, bytes, error)) return false;
  info = VcxInfo{};
  if (bytes.size() < 4) {
    info.heldBytes = 0;
    return true;
  }
  info.hasHeader = true;
  info.width = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  info.height = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
  info.announcedBytes = static_cast<uint64_t>(info.width) * info.height;
  info.heldBytes = bytes.size() - 4;
  return true;
}

bool readVcx(const std::filesystem::path& file, Picture& picture, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readAll(file, bytes, error)) return false;
  if (bytes.size() < 4) {
    error = file.string() + ": short header (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  picture.width = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  picture.height = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
  const uint64_t announced = static_cast<uint64_t>(picture.width) * picture.height;
  const uint64_t held = bytes.size() - 4;
  if (held < announced) {
    error = file.string() + ": truncated, header announces " + std::to_string(announced) +
            " pixel bytes, file holds " + std::to_string(held);
    return false;
  }
  if (held > announced) {
    error =
        file.string() + ": " + std::to_string(held - announced) + " extra bytes after the pixels";
    return false;
  }
  picture.pixels.assign(bytes.begin() + 4, bytes.end());
  return true;
}

std::vector<uint8_t> encodeVcx(const Picture& picture) {
  std::vector<uint8_t> out;
  out.reserve(4 + picture.pixels.size());
  out.push_back(static_cast<uint8_t>(picture.width & 0xFF));
  out.push_back(static_cast<uint8_t>(picture.width >> 8));
  out.push_back(static_cast<uint8_t>(picture.height & 0xFF));
  out.push_back(static_cast<uint8_t>(picture.height >> 8));
  out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
  return out;
}

bool writeVcx(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    error = file.string() + ": pixel count does not match the size";
    return false;
  }
  const std::vector<uint8_t> bytes = encodeVcx(picture);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool readPalette(const std::filesystem::path& file, Palette& palette, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readAll(file, bytes, error)) return false;
  if (bytes.size() != palette.size()) {
    error = file.string() + ": a palette must be 768 bytes, this one has " +
            std::to_string(bytes.size());
    return false;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] > 63) {
      error = file.string() + ": component " + std::to_string(i) + " is " +
              std::to_string(bytes[i]) + ", above the DAC's 63";
      return false;
    }
    palette[i] = bytes[i];
  }
  return true;
}

namespace {

// libpng reports errors through longjmp; every routine below sets the jump point first and
// keeps no C++ objects with destructors alive across calls that can jump.
bool writePngRows(const std::filesystem::path& file, int width, int height, int colorType,
                  const Palette* palette, bool transparent0, const uint8_t* data, size_t stride,
                  std::string& error) {
  FilePtr f(std::fopen(file.string().c_str(), "wb"));
  if (!f) {
    error = "cannot write " + file.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = "out of memory writing " + file.string();
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(data + stride * y);
  png_color plte[256];
  png_byte trns[1] = {0};
  if (palette) {
    for (int i = 0; i < 256; ++i) {
      plte[i].red = dacTo8((*palette)[3 * i]);
      plte[i].green = dacTo8((*palette)[3 * i + 1]);
      plte[i].blue = dacTo8((*palette)[3 * i + 2]);
    }
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "libpng failed writing " + file.string();
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    png_set_PLTE(png, info, plte, 256);
    if (transparent0) png_set_tRNS(png, info, trns, 1, nullptr);
  }
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writeIndexedPng(const std::filesystem::path& file, const Picture& picture,
                     const Palette& palette, bool transparent0, std::string& error) {
  if (picture.width == 0 || picture.height == 0) {
    error = file.string() + ": a PNG cannot hold an empty picture";
    return false;
  }
  return writePngRows(file, picture.width, picture.height, PNG_COLOR_TYPE_PALETTE, &palette,
                      transparent0, picture.pixels.data(), picture.width, error);
}

bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = file.string() + ": bad RGBA image size";
    return false;
  }
  return writePngRows(file, width, height, PNG_COLOR_TYPE_RGBA, nullptr, false, rgba.data(),
                      static_cast<size_t>(width) * 4, error);
}

bool readPng(const std::filesystem::path& file, PngImage& image, std::string& error) {
  FilePtr f(std::fopen(file.string().c_str(), "rb"));
  if (!f) {
    error = "cannot open " + file.string();
    return false;
  }
  png_byte sig[8];
  if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    error = file.string() + ": not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "out of memory reading " + file.string();
    return false;
  }
  image = PngImage{};
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = file.string() + ": damaged PNG file";
    return false;
  }
  png_init_io(png, f.get());
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    image.indexed = true;
    if (depth < 8) png_set_packing(png);
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    png_bytep trns = nullptr;
    int trnsCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS))
      png_get_tRNS(png, info, &trns, &trnsCount, nullptr);
    image.palette.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      image.palette[i] = {plte[i].red, plte[i].green, plte[i].blue,
                          static_cast<uint8_t>(i < trnsCount ? trns[i] : 255)};
    }
    image.indices.resize(static_cast<size_t>(width) * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.indices.data() + y * width;
  } else {
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_gray_to_rgb(png);
    if (depth < 8 && colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.rgba.data() + y * width * 4;
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace zx::vcx
