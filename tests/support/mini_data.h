// A small data set for tests that must not depend on the generated art: every file the game
// opens, with simple contents whose sizes the tests choose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zx::test {

// A VCX file's bytes: the header and the pixels (row-major).
std::string vcxBytes(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels);
// A picture filled with one index.
std::string vcxFilled(uint16_t width, uint16_t height, uint8_t index);

struct MiniDataOptions {
  uint16_t terrainRows = 1000;
  uint16_t heliWidth = 64;
  uint16_t heliHeight = 64;
  uint16_t spriteSize = 32;  // width and height of every other sprite
};

// Writes every data file into `dir` (which must exist) and returns `dir`.
std::string writeMiniData(const std::string& dir, const MiniDataOptions& options = {});

// The list of picture files the game opens.
const std::vector<std::string>& pictureFiles();

}  // namespace zx::test
