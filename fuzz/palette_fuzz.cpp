// A palette file of any size and content, loaded and sent to the DAC.
#include "fuzz/fuzz_rig.h"
#include "video/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zx::fuzz::writeInput("tt5.pal", data, size);
  zx::fuzz::Rig rig;
  rig.run([&] {
    zx::LoadPaletteFile(rig.game, rig.game.gamePalette, "tt5.pal");
    zx::SetDacPalette(rig.game, rig.game.gamePalette);
  });
  return 0;
}
