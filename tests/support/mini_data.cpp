/*
 * Builds a complete small data set in memory and writes it file by file through writeFile.
 * writeMiniData walks pictureFiles and picks a size and fill for each name, then adds the palette,
 * the zone file and the text file. The contents are computed from row, entry or record numbers, so
 * a test can work out what to expect.
 */
#include "support/mini_data.h"

#include "support/game_run.h"

namespace zx::test {

std::string vcxBytes(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  std::string out;
  // Each size goes out low byte first: a width of 320 (0x0140) becomes 0x40, 0x01.
  out.push_back(static_cast<char>(width & 0xFF));
  out.push_back(static_cast<char>(width >> 8));
  out.push_back(static_cast<char>(height & 0xFF));
  out.push_back(static_cast<char>(height >> 8));
  out.append(pixels.begin(), pixels.end());
  return out;
}

std::string vcxFilled(uint16_t width, uint16_t height, uint8_t index) {
  // Widening to size_t before multiplying avoids int overflow for large sizes.
  return vcxBytes(width, height, std::vector<uint8_t>(size_t{width} * height, index));
}

const std::vector<std::string>& pictureFiles() {
  static const std::vector<std::string> kFiles = {
      "made.vcx",     "title1.vcx",   "HELP1.VCX",    "tt8.vcx",      "orbc62.vcx",
      "cop1.vcx",     "orbc66.vcx",   "orbc63.vcx",   "bul1.vcx",     "m1.vcx",
      "b1.vcx",       "b2.vcx",       "b3.vcx",       "b4.vcx",       "orb12ex1.vcx",
      "orb12ex2.vcx", "orb12ex3.vcx", "orb12ex4.vcx", "orb12ex5.vcx", "orb12cb1.vcx",
      "orb12cb2.vcx", "orblowup.vcx", "smoke1.vcx",   "smoke2.vcx",   "smoke3.vcx",
      "clouds.vcx",   "orb1.vcx",     "grnd2air.vcx", "ob5.vcx",      "orb13.vcx",
      "jet1.vcx",     "orb12.vcx",    "orb6.vcx",     "tank1.vcx"};
  return kFiles;
}

std::string writeMiniData(const std::string& dir, const MiniDataOptions& o) {
  const uint16_t s = o.spriteSize;
  for (const std::string& name : pictureFiles()) {
    std::string bytes;
    if (name == "made.vcx" || name == "title1.vcx" || name == "HELP1.VCX") {
      bytes = vcxFilled(320, 200, name == "HELP1.VCX" ? 30 : 20);
    } else if (name == "tt8.vcx") {
      std::vector<uint8_t> px(size_t{320} * o.terrainRows);
      // Each terrain row has one colour from 1 to 250, never 0: row 0 holds 1, row 249 holds 250,
      // row 250 holds 1 again.
      for (size_t r = 0; r < o.terrainRows; ++r)
        for (size_t c = 0; c < 320; ++c) px[r * 320 + c] = static_cast<uint8_t>(1 + (r % 250));
      bytes = vcxBytes(320, o.terrainRows, px);
    } else if (name == "orbc62.vcx" || name == "cop1.vcx" || name == "orbc66.vcx" ||
               name == "orbc63.vcx") {
      bytes = vcxFilled(o.heliWidth, o.heliHeight, 7);
    } else {
      bytes = vcxFilled(s, s, 9);
    }
    writeFile(dir + "/" + name, bytes);
  }
  std::string pal(768, '\0');
  // Components stay within 0 to 63. Entry 60 gets 60, 16 and 36, as 80 and 100 wrap at 64; entries
  // 64 apart are equal.
  for (int n = 0; n < 256; ++n)
    for (int c = 0; c < 3; ++c) pal[size_t(n) * 3 + c] = static_cast<char>((n + 20 * c) % 64);
  writeFile(dir + "/tt5.pal", pal);
  std::string zone = "D";
  for (int k = 1; k <= 20; ++k) {
    // Record 1 is 10, 40, 40, 60, 0 and record 20 is 200, 800, 230, 820, 0, so the largest row
    // value stays below the default 1000 terrain rows.
    const uint16_t w[5] = {static_cast<uint16_t>(10 * k), static_cast<uint16_t>(40 * k),
                           static_cast<uint16_t>(10 * k + 30), static_cast<uint16_t>(40 * k + 20),
                           0};
    // Five words of two bytes per record, after the one leading letter, make 201 bytes.
    for (uint16_t v : w) {
      zone.push_back(static_cast<char>(v & 0xFF));
      zone.push_back(static_cast<char>(v >> 8));
    }
  }
  writeFile(dir + "/tt8.zon", zone);
  std::string readme;
  for (int n = 1; n <= 20; ++n) readme += "read me line " + std::to_string(n) + "\n";
  writeFile(dir + "/read.me", readme);
  return dir;
}

}  // namespace zx::test
