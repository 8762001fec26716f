#include "video/palette.h"
#include "platform/wrap16.h"

#include <cstdio>

namespace zx {

void LoadPaletteFile(Game& game, Palette& palette, std::string_view name) {
  auto& files = game.machine.files();
  platform::File f;
  files.openFile(f, name);
  if (files.lastIoError() != 0) {
    // Nothing is loaded; the callers go on and fade in whatever the palette holds (black).
    std::fprintf(stderr, "zephraxon: cannot open the palette file \"%.*s\"; colours stay black\n",
                 static_cast<int>(name.size()), name.data());
    return;
  }
  const int32_t size = files.fileSize(f);
  if (size % 3 == 0 && size >= 6 && size <= 768)
    files.readBlockCounted(f, palette.data(), static_cast<uint32_t>(size));
  files.closeFile(f);
}

void SetDacPalette(Game& game, const Palette& palette) {
  game.machine.dac().setAll(palette);
}

namespace {
// One fade step k of `steps`: every component scaled by k / steps, sent to the DAC during the
// next vertical retrace.
void loadFadeStep(Game& game, uint16_t k, uint16_t steps, const Palette& palette) {
  for (size_t n = 0; n < palette.size(); ++n)
    game.fadeTable[n] =
        static_cast<uint8_t>(steps == 0 ? palette[n] : palette[n] * uint32_t{k} / steps);
  auto& m = game.machine;
  m.waitWhileRetrace();
  m.waitForRetrace();
  m.dac().writeIndex(0);
  for (uint8_t v : game.fadeTable) m.dac().writeData(v);
}
}  // namespace

void FadeIn(Game& game, uint16_t steps, const Palette& palette) {
  for (uint32_t k = 0; k <= steps; ++k) loadFadeStep(game, wrapUint16(k), steps, palette);
}

void FadeOut(Game& game, uint16_t steps, const Palette& palette) {
  for (int32_t k = steps; k >= 0; --k) loadFadeStep(game, wrapUint16(k), steps, palette);
}

}  // namespace zx
