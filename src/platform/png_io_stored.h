// PNG files written without libpng, for a build that has none (the web page): stored
// (uncompressed) deflate blocks, which any PNG reader takes. The pixels are those of
// platform/png_io.h's writers; only the bytes differ (no compression).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zx::platform::stored {

bool writePngRgb(const std::filesystem::path& path, int w, int h, const uint32_t* pixels,
                 std::string& error);
bool writePngIndexed(const std::filesystem::path& path, int w, int h, const uint8_t* indices,
                     const std::array<uint8_t, 768>& palette6bit, std::string& error);

}  // namespace zx::platform::stored
