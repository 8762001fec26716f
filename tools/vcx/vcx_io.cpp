/*
 * Reads and writes VCX pictures, palettes and PNG images, reporting failure as false plus a filled
 * Error. A VCX file is a four-byte header, width then height in little-endian order, followed by
 * one index byte per pixel. Inputs pass through InputFile, which owns the stream, and outputs
 * through platform::OutputFile, which must be committed. On the PNG side, ordinary C++ routines
 * own the buffers and call small setjmp routines in a fixed order: header, transforms, rows,
 * palette. Both PNG writers share writePngRows, while readPng owns the libpng structs around
 * readPngWith.
 */
#include "vcx_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"
#include "platform/text_lines.h"

namespace zx::vcx {
namespace {

// Returns false so that a caller can fill the error and leave in one return statement.
bool fail(Error& error, Error::Kind kind, std::string message) {
  error.kind = kind;
  error.message = std::move(message);
  return false;
}

// An input of the tool, opened by the one input rule (platform::openRegularInput), with its size.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (file_) std::fclose(file_);
  }

  // Takes over the stream from openRegularInput; the destructor closes it. Call it once per
  // object, and before read or stream, since both use the handle stored here.
  bool open(const std::filesystem::path& path, Error& error) {
    path_ = path.string();
    platform::RegularInput input = platform::openRegularInput(path_);
    if (!input.file)
      return fail(error, Error::Kind::Input, "cannot read " + path_ + ": " + input.reason);
    file_ = input.file;
    size_ = input.size;
    return true;
  }

  // Reads exactly `n` bytes; a file that ends before them (it shrank) is an error.
  bool read(void* data, size_t n, Error& error) {
    // Cleared so that an older errno isn't blamed for this read. A plain end of file sets no
    // stream error and is reported as ending early.
    errno = 0;
    if (std::fread(data, 1, n, file_) == n) return true;
    const int err = errno;
    return fail(error, Error::Kind::Input,
                "cannot read " + path_ + ": " +
                    (std::ferror(file_) && err != 0 ? std::strerror(err) : "the file ended early"));
  }

  std::FILE* stream() { return file_; }
  uint64_t size() const { return size_; }
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t size_ = 0;
};

// Consumes the first four bytes and leaves the stream at the pixels. Bytes 0x40 0x01 make 64 + 256
// = 320.
bool readHeader(InputFile& in, uint16_t& width, uint16_t& height, Error& error) {
  uint8_t header[4];
  if (!in.read(header, sizeof header, error)) return false;
  width = static_cast<uint16_t>(header[0] | (header[1] << 8));
  height = static_cast<uint16_t>(header[2] | (header[3] << 8));
  return true;
}

// Writes `bytes` as the whole of `file` through the output writer.
bool writeOutput(const std::filesystem::path& file, const std::vector<uint8_t>& bytes,
                 Error& error) {
  platform::OutputFile out;
  // The steps run in order and stop at the first failure, so commit is reached just when the open
  // and the full write have succeeded.
  if (!out.open(file.string()) || !out.write(bytes.data(), bytes.size()) || !out.commit())
    return fail(error, Error::Kind::Output, "cannot write " + file.string() + ": " + out.error());
  return true;
}

}  // namespace

// Reports sizes without judging them: announced and held bytes may differ and the call still
// succeeds. A file under four bytes is also a success, with hasHeader left at its default and
// heldBytes giving the whole size. False means the file couldn't be opened or read.
bool inspectVcx(const std::filesystem::path& file, VcxInfo& info, Error& error) {
  InputFile in;
  if (!in.open(file, error)) return false;
  info = VcxInfo{};
  if (in.size() < 4) {
    info.heldBytes = in.size();
    return true;
  }
  if (!readHeader(in, info.width, info.height, error)) return false;
  info.hasHeader = true;
  info.announcedBytes = static_cast<uint64_t>(info.width) * info.height;
  info.heldBytes = in.size() - 4;
  return true;
}

// The strict counterpart of inspectVcx: the pixel bytes must match the header exactly, so a 320 x
// 200 picture needs a file of 64004 bytes. The width and height are stored before that check, so
// on failure the picture may be partly changed and shouldn't be used.
bool readVcx(const std::filesystem::path& file, Picture& picture, Error& error) {
  InputFile in;
  if (!in.open(file, error)) return false;
  if (in.size() < 4) {
    return fail(error, Error::Kind::Content,
                file.string() + ": short header (" + std::to_string(in.size()) + " bytes)");
  }
  if (!readHeader(in, picture.width, picture.height, error)) return false;
  // The size is checked before anything is allocated: only what the file holds is read.
  const uint64_t announced = static_cast<uint64_t>(picture.width) * picture.height;
  // Can't wrap below zero, because files under four bytes were refused above.
  const uint64_t held = in.size() - 4;
  if (held < announced) {
    return fail(error, Error::Kind::Content,
                file.string() + ": truncated, header announces " + std::to_string(announced) +
                    " pixel bytes, file holds " + std::to_string(held));
  }
  if (held > announced) {
    return fail(
        error, Error::Kind::Content,
        file.string() + ": " + std::to_string(held - announced) + " extra bytes after the pixels");
  }
  picture.pixels.resize(static_cast<size_t>(announced));
  return in.read(picture.pixels.data(), picture.pixels.size(), error);
}

// Writes the size fields as given, low byte first, without comparing them with the pixel count;
// writeVcx makes that check before calling.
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

bool writeVcx(const std::filesystem::path& file, const Picture& picture, Error& error) {
  // A mismatch would produce a file that readVcx rejects as truncated or as having extra bytes. An
  // empty picture with a zero side passes and gives a bare header.
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
    return fail(error, Error::Kind::Content,
                file.string() + ": pixel count does not match the size");
  return writeOutput(file, encodeVcx(picture), error);
}

bool readPalette(const std::filesystem::path& file, Palette& palette, Error& error) {
  InputFile in;
  if (!in.open(file, error)) return false;
  if (in.size() != palette.size()) {
    return fail(
        error, Error::Kind::Content,
        file.string() + ": a palette must be 768 bytes, this one has " + std::to_string(in.size()));
  }
  // Read into a local copy so that the caller's palette is untouched if the read or the range
  // check fails.
  Palette bytes{};
  if (!in.read(bytes.data(), bytes.size(), error)) return false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] > 63) {
      return fail(error, Error::Kind::Content,
                  file.string() + ": component " + std::to_string(i) + " is " +
                      std::to_string(bytes[i]) + ", above the DAC's 63");
    }
  }
  palette = bytes;
  return true;
}

namespace {

// libpng reports errors by jumping back to a setjmp point: the jumps stay inside the small
// routines marked "jump-protected", which hold no C++ objects, so no destructor is ever skipped.
struct PngErrorSink {
  // A plain array, so a jump skips no destructor. It starts zeroed, and an empty message means
  // libpng reported no error.
  char message[200];
};

// libpng requires an error handler not to return. The message is copied first, cut to 199
// characters if longer, because the jump goes straight back to the setjmp of the routine that is
// running.
void onPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

// Ignores warnings; with no handler given, libpng would print them on the error stream.
void onPngWarning(png_structp, png_const_charp) {}

// Jump-protected: the header, the palette (when given) and the rows.
bool writePngProtected(png_structp png, png_infop info, std::FILE* file, int width, int height,
                       int colorType, const png_color* plte, const png_byte* trns,
                       png_bytepp rows) {
  // Set again in each protected routine, since a jump point is dead once the function that set it
  // has returned. A libpng error in the calls below comes back here and becomes false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette and its transparency must be set before png_write_info, which writes them ahead of
  // the pixel data.
  if (plte) {
    png_set_PLTE(png, info, plte, 256);
    // One alpha byte covers entry 0; PNG treats palette entries beyond the tRNS list as opaque.
    if (trns) png_set_tRNS(png, info, trns, 1, nullptr);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// The shared writer behind both public PNG functions. A palette is given for indexed output and is
// null for RGBA; stride is the byte distance between rows. The data must hold height rows of that
// size, since the row pointers are built from it without a check.
bool writePngRows(const std::filesystem::path& file, int width, int height, int colorType,
                  const Palette* palette, bool transparent0, const uint8_t* data, size_t stride,
                  Error& error) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // libpng's row type isn't const, though writing leaves the rows unchanged.
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(data + stride * y);
  png_color plte[256];
  const png_byte trns[1] = {0};
  if (palette) {
    for (int i = 0; i < 256; ++i) {
      plte[i].red = dacTo8((*palette)[3 * i]);
      plte[i].green = dacTo8((*palette)[3 * i + 1]);
      plte[i].blue = dacTo8((*palette)[3 * i + 2]);
    }
  }
  platform::OutputFile out;
  if (!out.open(file.string()))
    return fail(error, Error::Kind::Output, "cannot write " + file.string() + ": " + out.error());
  // The sink must outlive the png struct, which keeps its address for onPngError.
  PngErrorSink sink{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A failed create call skips the writing and leaves the sink empty, which is how the message
  // below ends up as "no memory".
  const bool ok =
      png && info &&
      writePngProtected(png, info, out.stream(), width, height, colorType, palette ? plte : nullptr,
                        transparent0 ? trns : nullptr, rows.data());
  // Done on success and failure alike, and before the commit, which libpng has no part in.
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  // A write the stream refused (a full device) is the output's own failure, whatever libpng
  // made of it; the commit checks the flush and the close.
  if (!out.noteStreamState() || !ok || !out.commit()) {
    // The output's own error comes first because a failed write also makes libpng complain, in
    // less useful words.
    const std::string why = out.failed()      ? out.error()
                            : sink.message[0] ? std::string(sink.message)
                                              : std::string("no memory");
    out.abandon();
    return fail(error, Error::Kind::Output, "cannot write " + file.string() + ": " + why);
  }
  return true;
}

}  // namespace

bool writeIndexedPng(const std::filesystem::path& file, const Picture& picture,
                     const Palette& palette, bool transparent0, Error& error) {
  // A VCX header can hold a zero side and readVcx accepts it, so the case has to be stopped here,
  // before libpng sees it.
  if (picture.width == 0 || picture.height == 0) {
    return fail(error, Error::Kind::Content,
                file.string() + ": a PNG cannot hold an empty picture");
  }
  return writePngRows(file, picture.width, picture.height, PNG_COLOR_TYPE_PALETTE, &palette,
                      transparent0, picture.pixels.data(), picture.width, error);
}

bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<uint8_t>& rgba, Error& error) {
  // The sign checks come first because a negative size cast to size_t would become huge.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return fail(error, Error::Kind::Content, file.string() + ": bad RGBA image size");
  return writePngRows(file, width, height, PNG_COLOR_TYPE_RGBA, nullptr, false, rgba.data(),
                      static_cast<size_t>(width) * 4, error);
}

namespace {

// What a PNG's header says, before and after the transforms.
struct PngLayout {
  // These values describe the file as stored and aren't updated by the transforms; just rowBytes
  // is measured afterwards.
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colorType = 0;
  int bitDepth = 0;
  int channels = 0;
  size_t rowBytes = 0;  // after the transforms
};

// Jump-protected: reads the header.
bool readPngInfoProtected(png_structp png, png_infop info, std::FILE* file, PngLayout* layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // readPng has already consumed the 8 signature bytes; without this libpng would look for them
  // again and fail.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  layout->width = png_get_image_width(png, info);
  layout->height = png_get_image_height(png, info);
  layout->colorType = png_get_color_type(png, info);
  layout->bitDepth = png_get_bit_depth(png, info);
  layout->channels = png_get_channels(png, info);
  return true;
}

// Jump-protected: sets the transforms: a paletted file keeps its indices (one byte a pixel),
// the others become 8-bit RGBA.
bool setPngTransformsProtected(png_structp png, png_infop info, PngLayout* layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_interlace_handling(png);
  if (layout->colorType == PNG_COLOR_TYPE_PALETTE) {
    // Spreads 1, 2 or 4-bit indices to one byte each without scaling them, so index 3 stays 3.
    if (layout->bitDepth < 8) png_set_packing(png);
  } else {
    // Expands small greys to 8 bits and tRNS to an alpha channel, cuts 16-bit samples to 8, and
    // turns grey into RGB. A grey of 100 with no transparency ends as 100, 100, 100, 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // The filler is for files with neither alpha nor tRNS; the others already get their fourth
    // byte from the file or from the expansion.
    if (!(layout->colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Must follow the transform requests: rowBytes would otherwise still be the size of a stored
  // row.
  png_read_update_info(png, info);
  layout->rowBytes = png_get_rowbytes(png, info);
  return true;
}

// Jump-protected: the rows and the end of the file.
bool readPngRowsProtected(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Jump-protected: the palette and its transparency.
bool readPngPaletteProtected(png_structp png, png_infop info, png_colorp* plte, int* count,
                             png_bytep* trns, int* trnsCount) {
  if (setjmp(png_jmpbuf(png))) return false;
  *count = 0;
  *trnsCount = 0;
  png_get_PLTE(png, info, plte, count);
  // The pointers handed back belong to libpng and last until the structs are destroyed, so
  // readPngWith copies the entries.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, trns, trnsCount, nullptr);
  return true;
}

// Deflate packs at most 1032 bytes into one: more pixel data than that many times the file's
// size cannot be in the file.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Does the reading for readPng, which owns the structs, so the early returns here need no
// clean-up. The size checks come before the pixel buffer is allocated, and the header must be read
// before the transforms and the transforms before the rows.
bool readPngWith(png_structp png, png_infop info, InputFile& in, const PngErrorSink& sink,
                 PngImage& image, Error& error) {
  const std::string& name = in.path();
  // Captures by reference, so it picks up whatever message the sink holds at the time of the
  // failure.
  auto damaged = [&] {
    return fail(error, Error::Kind::Content,
                name + ": damaged PNG file" +
                    (sink.message[0] ? std::string(" (") + sink.message + ")" : std::string()));
  };
  PngLayout layout;
  if (!readPngInfoProtected(png, info, in.stream(), &layout)) return damaged();
  if (layout.width > kMaxVcxWidth || layout.height > kMaxVcxHeight) {
    return fail(error, Error::Kind::Content,
                name + ": " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                    " is larger than a VCX picture can be (" + std::to_string(kMaxVcxWidth) +
                    " x " + std::to_string(kMaxVcxHeight) + ")");
  }
  // Bytes in a stored row, rounded up: 10 pixels of one 1-bit channel take (10 + 7) / 8 = 2.
  const uint64_t packedRowBytes =
      (static_cast<uint64_t>(layout.width) * layout.channels * layout.bitDepth + 7) / 8;
  // Keeps a tiny file from causing a huge allocation: 1000 bytes can justify at most 1032000 bytes
  // of rows. The 64-bit product doesn't overflow at the sizes allowed above.
  if (packedRowBytes * layout.height > kMaxDeflateRatio * in.size()) {
    return fail(error, Error::Kind::Content,
                name + ": its header announces " + std::to_string(layout.width) + " x " +
                    std::to_string(layout.height) + " pixels, more than its " +
                    std::to_string(in.size()) + " bytes can hold");
  }
  if (!setPngTransformsProtected(png, info, &layout)) return damaged();
  image = PngImage{};
  image.width = static_cast<int>(layout.width);
  image.height = static_cast<int>(layout.height);
  image.indexed = layout.colorType == PNG_COLOR_TYPE_PALETTE;
  const size_t bytesPerPixel = image.indexed ? 1 : 4;
  // Confirms that the transforms gave one or four bytes a pixel, the spacing that users of indices
  // and rgba count on.
  if (layout.rowBytes != layout.width * bytesPerPixel) return damaged();
  std::vector<uint8_t>& target = image.indexed ? image.indices : image.rgba;
  target.resize(static_cast<size_t>(layout.height) * layout.rowBytes);
  std::vector<png_bytep> rows(layout.height);
  // The rows point into target, so it mustn't be resized until libpng has filled them.
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = target.data() + y * layout.rowBytes;
  if (!readPngRowsProtected(png, rows.data())) return damaged();
  if (!image.indexed) return true;
  png_colorp plte = nullptr;
  png_bytep trns = nullptr;
  int count = 0, trnsCount = 0;
  if (!readPngPaletteProtected(png, info, &plte, &count, &trns, &trnsCount)) return damaged();
  image.palette.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // tRNS may be shorter than the palette: with trnsCount 1, entry 0 takes its alpha from the
    // file and the rest get 255.
    image.palette[static_cast<size_t>(i)] = {plte[i].red, plte[i].green, plte[i].blue,
                                             static_cast<uint8_t>(i < trnsCount ? trns[i] : 255)};
  }
  return true;
}

}  // namespace

bool readPng(const std::filesystem::path& file, PngImage& image, Error& error) {
  InputFile in;
  if (!in.open(file, error)) return false;
  png_byte sig[8];
  // Reads directly instead of through InputFile::read, so a file under 8 bytes is reported as not
  // a PNG rather than as ending early.
  if (std::fread(sig, 1, 8, in.stream()) != 8 || png_sig_cmp(sig, 0, 8) != 0)
    return fail(error, Error::Kind::Content, file.string() + ": not a PNG file");
  PngErrorSink sink{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Also reached when the first create call failed; libpng accepts a null struct here.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return fail(error, Error::Kind::Content, "out of memory reading " + file.string());
  }
  const bool ok = readPngWith(png, info, in, sink, image, error);
  // The one release point for both outcomes. It runs before the InputFile destructor closes the
  // stream libpng was reading.
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace zx::vcx
