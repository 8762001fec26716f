// zx_datagen OUTDIR: writes every data file of the game (pictures, palette, landscape, zone
// file, read-me) and the desktop icons into OUTDIR. The output is the same on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "icons.h"
#include "image.h"
#include "palette.h"
#include "readme.h"
#include "screens.h"
#include "sprites.h"
#include "terrain.h"
#include "vcx_io.h"

namespace {

using namespace zx::datagen;
namespace fs = std::filesystem;

std::vector<uint8_t> zoneFile(const std::vector<ZoneRect>& zones) {
  std::vector<uint8_t> out{'D'};
  auto word = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  for (const ZoneRect& z : zones) {
    word(z.left);
    word(z.top);
    word(z.right);
    word(z.bottom);
    word(0);
  }
  return out;
}

// The full-screen pictures are drawn over whatever the screen shows, skipping 0: every one of
// their pixels must be a colour of its own.
const Image& opaque(const Image& picture, const char* name) {
  for (uint8_t v : picture.px)
    if (v == 0) throw std::runtime_error(std::string(name) + " has a transparent pixel");
  return picture;
}

void writeIcons(const fs::path& dir, const PaletteBytes& palette) {
  fs::create_directories(dir);
  // Up to 48 pixels the model's detail would blur into a speck: the badge is drawn for its size.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const RgbaImage icon = size <= 48 ? badgeIcon(size) : helicopterIcon(size, palette);
    zx::vcx::Error error;
    const fs::path file = dir / ("zephraxon-" + std::to_string(size) + ".png");
    if (!zx::vcx::writeRgbaPng(file, size, size, icon.rgba, error))
      throw std::runtime_error(error.message);
  }
  std::ofstream svg(dir / "zephraxon.svg", std::ios::binary | std::ios::trunc);
  svg << badgeIconSvg();
  if (!svg.flush()) throw std::runtime_error("cannot write " + (dir / "zephraxon.svg").string());
}

void generate(const fs::path& out) {
  fs::create_directories(out);
  const PaletteBytes palette = buildPalette();
  saveBytes(out / "tt5.pal", std::vector<uint8_t>(palette.begin(), palette.end()));

  const TerrainResult terrain = buildTerrain();
  saveVcx(out / "tt8.vcx", terrain.image);
  saveBytes(out / "tt8.zon", zoneFile(terrain.zones));

  saveVcx(out / "made.vcx", opaque(introPicture(), "made.vcx"));
  saveVcx(out / "title1.vcx", opaque(titlePicture(terrain.image), "title1.vcx"));
  saveVcx(out / "HELP1.VCX", opaque(helpPicture(), "HELP1.VCX"));

  // The rotor turns a third of its 90-degree symmetry per game frame: cop1, orbc66, orbc63.
  saveVcx(out / "orbc62.vcx", helicopterFrame(0.5));
  saveVcx(out / "cop1.vcx", helicopterFrame(0.0));
  saveVcx(out / "orbc66.vcx", helicopterFrame(1.0 / 3));
  saveVcx(out / "orbc63.vcx", helicopterFrame(2.0 / 3));

  saveVcx(out / "ob5.vcx", enemyGunship());
  saveVcx(out / "orb13.vcx", enemyInterceptor());
  saveVcx(out / "jet1.vcx", enemyJet());
  saveVcx(out / "orb12.vcx", enemyBomber());
  saveVcx(out / "orb6.vcx", enemyOrb());
  saveVcx(out / "tank1.vcx", tank());

  const char* blastNames[] = {"orb12ex1.vcx", "orb12ex2.vcx", "orb12ex3.vcx", "orb12ex4.vcx",
                              "orb12ex5.vcx", "orb12cb1.vcx", "orb12cb2.vcx", "orblowup.vcx"};
  for (int k = 0; k < 8; ++k) saveVcx(out / blastNames[k], explosion(k));
  const char* smokeNames[] = {"smoke1.vcx", "smoke2.vcx", "smoke3.vcx"};
  for (int k = 0; k < 3; ++k) saveVcx(out / smokeNames[k], smoke(k));
  saveVcx(out / "clouds.vcx", clouds());
  saveVcx(out / "orb1.vcx", flakBurst());
  saveVcx(out / "grnd2air.vcx", groundToAir());
  saveVcx(out / "m1.vcx", missile());
  const char* impactNames[] = {"b1.vcx", "b2.vcx", "b3.vcx", "b4.vcx"};
  for (int k = 0; k < 4; ++k) saveVcx(out / impactNames[k], impact(k));
  saveVcx(out / "bul1.vcx", tracer());

  const std::string text = readMeText();
  saveBytes(out / "read.me", std::vector<uint8_t>(text.begin(), text.end()));

  writeIcons(out / "icons", palette);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zx_datagen OUTDIR\n");
    return 2;
  }
  try {
    generate(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zx_datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
