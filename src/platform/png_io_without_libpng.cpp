// platform/png_io.h in the web build, which has no libpng: the stored writers; reading PNG files
// (only the picture tools need it) is not part of that build.
#include "platform/png_io.h"
#include "platform/png_io_stored.h"

namespace zx::platform {

bool writePngRgb(const std::filesystem::path& path, int w, int h, const uint32_t* pixels,
                 std::string& error) {
  return stored::writePngRgb(path, w, h, pixels, error);
}

bool writePngIndexed(const std::filesystem::path& path, int w, int h, const uint8_t* indices,
                     const std::array<uint8_t, 768>& palette6bit, std::string& error) {
  return stored::writePngIndexed(path, w, h, indices, palette6bit, error);
}

std::optional<PngImage> readPng(const std::filesystem::path& path, std::string& error) {
  error = "reading PNG files is not part of the web build (" + path.string() + ")";
  return std::nullopt;
}

}  // namespace zx::platform
