/*
 * Shows two pictures from data files, one between palette fades and one held until a key or click.
 */
#include "screens/intro.h"

#include "game/game.h"
#include "input/mouse.h"
#include "video/palette.h"
#include "video/pictures.h"

namespace zx {

void Intro(Game& game) {
  auto& m = game.machine;
  // An all-zero palette goes out first, so the picture is drawn unseen until FadeIn.
  game.gamePalette.fill(0);
  SetDacPalette(game, game.gamePalette);
  DrawPicture(game, "made.vcx", 0, 0);
  LoadPaletteFile(game, game.gamePalette, "tt5.pal");
  FadeIn(game, 40, game.gamePalette);
  m.delay(1000);
  FadeOut(game, 40, game.gamePalette);
  m.graph().setFillStyle(1, 0);
  m.graph().bar(0, 0, m.graph().getMaxX(), m.graph().getMaxY());
  game.keyboard.remove();
}

void ShowTitlePicture(Game& game) {
  DrawPicture(game, "title1.vcx", 0, 0);
  WaitKeyOrClick(game.machine, game.mousePresent);
}

}  // namespace zx
