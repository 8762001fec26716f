// PNG reading and writing with libpng. libpng reports errors by jumping back to a setjmp point;
// the jumps stay inside the small functions marked "jump-protected", which hold no C++ objects,
// so that no destructor is ever skipped.
#include "platform/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"
#include "platform/text_lines.h"

namespace zx::platform {

namespace {

// Where onError leaves libpng's message for the code after the jump. Callers zero it first, so an
// empty string means that libpng reported nothing.
struct ErrorSink {
  char message[200];
};

void onError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  // The text is copied before the jump, since libpng may have built it in a buffer of its own;
  // anything past 199 characters is cut off.
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  // libpng requires that an error handler does not return. The jump lands in whichever protected
  // function set its setjmp point last, and that function must still be running.
  png_longjmp(png, 1);
}

// An empty handler keeps warnings quiet: given none, libpng would print them to stderr.
void onWarning(png_structp, png_const_charp) {}

// Closes a FILE when it goes out of scope.
struct FileCloser {
  std::FILE* file;
  ~FileCloser() {
    if (file) std::fclose(file);
  }
};

// Jump-protected: writes the header, the palette (when given) and the rows.
bool writeProtected(png_structp png, png_infop info, std::FILE* file, int w, int h, int colorType,
                    const png_color* palette, int paletteSize, png_bytepp rows) {
  // setjmp gives 0 when first called and a nonzero value when onError jumps back, so any libpng
  // error below comes out as false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes it out ahead of the pixels; a
  // paletted PNG is invalid without one.
  if (palette) png_set_PLTE(png, info, palette, paletteSize);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

bool writeRows(const std::filesystem::path& path, int w, int h, int colorType,
               const png_color* palette, int paletteSize, std::vector<uint8_t>& data,
               size_t rowBytes, std::string& error) {
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  // The rows point into `data` without copying it, so `data` must not be resized or freed until
  // the picture is written.
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = data.data() + y * rowBytes;

  OutputFile out;
  if (!out.open(path.string())) {
    error = "cannot create " + path.string() + ": " + out.error();
    return false;
  }
  ErrorSink sink{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The vector and the OutputFile live in this function, outside the one that is jumped back to,
  // so they are still destroyed normally after an error.
  bool ok =
      png && info &&
      writeProtected(png, info, out.stream(), w, h, colorType, palette, paletteSize, rows.data());
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) {
    // libpng writes straight to the stream, past OutputFile::write, so a stream error has to be
    // picked up here. Its reason is preferred to libpng's message; with neither, creating a
    // structure failed.
    out.noteStreamState();
    error = "cannot write " + path.string() + ": " +
            (out.failed()      ? out.error()
             : sink.message[0] ? sink.message
                               : "no memory");
    out.abandon();
    return false;
  }
  // Success is known only now: the last bytes may still be buffered, and a full disk can first
  // show up when commit flushes them.
  if (!out.commit()) {
    error = "cannot write " + path.string() + ": " + out.error();
    return false;
  }
  return true;
}

// Both writers call this before touching the pixels. Sides from 1 to 65536 pass; the product of
// two such sides can overflow an int, which is why the callers multiply as size_t.
bool checkSize(int w, int h, const void* pixels, std::string& error) {
  if (w <= 0 || h <= 0 || w > (1 << 16) || h > (1 << 16)) {
    error = "bad picture size " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  if (!pixels) {
    error = "no pixels";
    return false;
  }
  return true;
}

// What the header of a file read says once the transforms are set up.
struct ReadLayout {
  png_uint_32 width;
  png_uint_32 height;
  int colorType;
  size_t rowBytes;
};

// Jump-protected: reads the header and sets the transforms: paletted files keep their indices
// (one byte a pixel), the others become 8-bit RGBA.
bool readHeaderProtected(png_structp png, png_infop info, std::FILE* file, ReadLayout* layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // readPng has already consumed the 8 signature bytes. Without this call libpng would look for
  // them again at the wrong place and reject the file.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  // Taken before the transforms are applied, so it is the file's own type; after
  // png_read_update_info a grey file would report a colour type.
  layout->colorType = png_get_color_type(png, info);
  png_set_interlace_handling(png);
  if (layout->colorType == PNG_COLOR_TYPE_PALETTE) {
    // Indices of 1, 2 or 4 bits are spread to a byte each: a 16-pixel row at 4 bits grows from 8
    // bytes to 16.
    png_set_packing(png);
  } else {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // png_set_expand already turns a tRNS chunk into alpha, so the opaque filler is added only
    // where neither that chunk nor an alpha channel exists. Every unpaletted file thus ends with
    // four channels.
    if (!(layout->colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
  }
  // Must follow the transforms and precede the row size query: a 320-pixel row of 8-bit grey is
  // then reported as 1280 bytes, not 320.
  png_read_update_info(png, info);
  layout->width = png_get_image_width(png, info);
  layout->height = png_get_image_height(png, info);
  layout->rowBytes = png_get_rowbytes(png, info);
  return true;
}

// Jump-protected: reads the rows and the end of the file.
bool readRowsProtected(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads the chunks after the pixels too, so an error there fails the read even though all the
  // rows have arrived.
  png_read_end(png, info);
  return true;
}

// Jump-protected: the palette and its transparency of a paletted file.
bool readPaletteProtected(png_structp png, png_infop info, png_colorp* palette, int* count,
                          png_bytep* alpha, int* alphaCount) {
  if (setjmp(png_jmpbuf(png))) return false;
  *count = 0;
  *alphaCount = 0;
  // The pointers handed back refer to memory libpng owns. They last until the read structure is
  // destroyed, so the caller copies the entries.
  png_get_PLTE(png, info, palette, count);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_get_tRNS(png, info, alpha, alphaCount, nullptr);
  }
  return true;
}

// The rest of readPng, once the libpng structures exist.
std::optional<PngImage> readWith(png_structp png, png_infop info, std::FILE* file,
                                 const ErrorSink& sink, const std::filesystem::path& path,
                                 std::string& error) {
  auto failed = [&]() -> std::optional<PngImage> {
    error = "cannot read " + path.string() + ": " + (sink.message[0] ? sink.message : "bad file");
    return std::nullopt;
  };
  ReadLayout layout{};
  if (!readHeaderProtected(png, info, file, &layout)) return failed();
  const bool indexed = layout.colorType == PNG_COLOR_TYPE_PALETTE;
  const size_t pixels = static_cast<size_t>(layout.width) * layout.height;
  const size_t bytesPerPixel = indexed ? 1 : 4;
  // Checked before anything is allocated, so a header alone can't ask for a huge buffer: 8192 x
  // 8192 is just allowed. The row size must match as well, because the row pointers step by it
  // through a buffer sized from bytesPerPixel.
  if (pixels == 0 || pixels > (size_t{1} << 26) ||
      layout.rowBytes != layout.width * bytesPerPixel) {
    error = "cannot read " + path.string() + ": unsupported picture size or layout";
    return std::nullopt;
  }

  PngImage image;
  image.width = static_cast<int>(layout.width);
  image.height = static_cast<int>(layout.height);
  image.indexed = indexed;
  std::vector<uint8_t>& target = indexed ? image.indices : image.rgba;
  target.resize(pixels * bytesPerPixel);
  std::vector<png_bytep> rows(layout.height);
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = target.data() + y * layout.rowBytes;
  if (!readRowsProtected(png, info, rows.data())) return failed();
  // Unpaletted pictures are complete here, with `indices` and `palette` left empty; paletted ones
  // go on to fill `rgba` as well.
  if (!indexed) return image;

  png_colorp palette = nullptr;
  png_bytep alpha = nullptr;
  int count = 0, alphaCount = 0;
  if (!readPaletteProtected(png, info, &palette, &count, &alpha, &alphaCount)) return failed();
  image.palette.resize(static_cast<size_t>(count));
  // The transparency list may be shorter than the palette. With 16 colours and one alpha value,
  // entry 0 takes that value and entries 1 to 15 become opaque.
  for (int n = 0; n < count; ++n) {
    image.palette[static_cast<size_t>(n)] = {palette[n].red, palette[n].green, palette[n].blue,
                                             n < alphaCount ? alpha[n] : uint8_t{255}};
  }
  image.rgba.resize(pixels * 4);
  for (size_t n = 0; n < pixels; ++n) {
    const uint8_t index = image.indices[n];
    // An index past the palette's end shows as opaque black.
    const std::array<uint8_t, 4> colour =
        index < image.palette.size() ? image.palette[index] : std::array<uint8_t, 4>{0, 0, 0, 255};
    std::memcpy(&image.rgba[4 * n], colour.data(), 4);
  }
  return image;
}

}  // namespace

bool writePngRgb(const std::filesystem::path& path, int w, int h, const uint32_t* pixels,
                 std::string& error) {
  if (!checkSize(w, h, pixels, error)) return false;
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> data(count * 3);
  for (size_t n = 0; n < count; ++n) {
    // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 becomes
    // 255, 128, 0. The top byte is ignored.
    data[3 * n] = static_cast<uint8_t>(pixels[n] >> 16);
    data[3 * n + 1] = static_cast<uint8_t>(pixels[n] >> 8);
    data[3 * n + 2] = static_cast<uint8_t>(pixels[n]);
  }
  return writeRows(path, w, h, PNG_COLOR_TYPE_RGB, nullptr, 0, data, static_cast<size_t>(w) * 3,
                   error);
}

bool writePngIndexed(const std::filesystem::path& path, int w, int h, const uint8_t* indices,
                     const std::array<uint8_t, 768>& palette6bit, std::string& error) {
  if (!checkSize(w, h, indices, error)) return false;
  std::array<png_color, 256> palette{};
  // Maps 0..63 onto the full 0..255, multiplying first to keep precision: 32 gives 129 and 63
  // gives 255. The mask drops the top two bits, so 64 counts as 0.
  auto scale = [](uint8_t v) { return static_cast<png_byte>((v & 63u) * 255u / 63u); };
  for (size_t n = 0; n < palette.size(); ++n) {
    palette[n] = {scale(palette6bit[3 * n]), scale(palette6bit[3 * n + 1]),
                  scale(palette6bit[3 * n + 2])};
  }
  // Copied because writeRows takes a buffer it can point libpng's non-const rows at.
  std::vector<uint8_t> data(indices, indices + static_cast<size_t>(w) * static_cast<size_t>(h));
  return writeRows(path, w, h, PNG_COLOR_TYPE_PALETTE, palette.data(),
                   static_cast<int>(palette.size()), data, static_cast<size_t>(w), error);
}

std::optional<PngImage> readPng(const std::filesystem::path& path, std::string& error) {
  // By the one input rule: a FIFO or a device is refused at once, never waited on.
  const RegularInput input = openRegularInput(path.string());
  if (!input.file) {
    error = "cannot open " + path.string() + ": " + input.reason;
    return std::nullopt;
  }
  std::FILE* file = input.file;
  // Closes the file on every return below; destroying the libpng structures does not close it.
  FileCloser closer{file};
  png_byte signature[8] = {};
  // A file shorter than 8 bytes is reported like one with a wrong signature.
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    error = path.string() + " is not a PNG file";
    return std::nullopt;
  }
  ErrorSink sink{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // The read structure may exist although the info structure failed, and then has to be freed on
    // its own.
    if (png) png_destroy_read_struct(&png, nullptr, nullptr);
    error = "cannot read " + path.string() + ": no memory";
    return std::nullopt;
  }
  std::optional<PngImage> image = readWith(png, info, file, sink, path, error);
  // Reached whether readWith succeeded or not. The image holds its own copies, so freeing libpng's
  // palette here does not affect it.
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

}  // namespace zx::platform
