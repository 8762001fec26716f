#include "screens/menu.h"

#include <array>
#include <string>

#include "game/game.h"
#include "game/sortie.h"
#include "input/mouse.h"
#include "platform/wrap16.h"
#include "video/pictures.h"

namespace zx {

namespace {

// Draws the screen of the menu: a colour-100 background, a band of nested outlines in colours
// 231 to 241 running 20 pixels in from the edge, and every line three times, each pass one pixel
// further right and down in a rising colour.
void drawMenu(Game& game, std::string_view line) {
  platform::Graph& g = game.machine.graph();
  const int16_t maxX = g.getMaxX();
  const int16_t maxY = g.getMaxY();
  g.setFillStyle(1, 100);
  g.bar(0, 0, maxX, maxY);
  for (int16_t i = 1; i <= 10; ++i) {
    g.setColor(wrapUint16(i + 231));
    g.rectangle(wrapInt16(i + 10), wrapInt16(i + 10), wrapInt16(maxX - 10 - i),
                wrapInt16(maxY - 10 - i));
  }
  for (int16_t i = 0; i <= 9; ++i) {
    g.setColor(wrapUint16(i + 231));
    g.rectangle(wrapInt16(10 - i), wrapInt16(10 - i), wrapInt16(maxX - 10 + i),
                wrapInt16(maxY - 10 + i));
  }

  g.setTextStyle(2, 0, 4);
  const std::string_view soundLine = game.soundOn ? "S    Turn Sound Off" : "S    Turn Sound On";
  struct Choice {
    std::string_view text;
    int16_t y;
  };
  const std::array<Choice, 4> choices = {{{soundLine, 80},
                                          {"P    Play Again", 95},
                                          {"H    Keyboard Controls", 110},
                                          {"Q    Quit ", 125}}};
  for (int16_t i = 1; i <= 3; ++i) {
    g.setColor(wrapUint16(4 * i + 120));
    g.outTextXY(wrapInt16(i + 80), wrapInt16(i + 40), "Zephraxon");
    for (const Choice& c : choices) {
      g.setColor(wrapUint16(4 * i + 140));
      g.outTextXY(wrapInt16(i + 40), wrapInt16(i + c.y), c.text);
    }
    // Colours 256 to 258 lie above the palette; the library decides how they show.
    if (game.heliLost) {
      g.setColor(wrapUint16(i + 255));
      g.outTextXY(wrapInt16(i + 20), wrapInt16(i + 145), line);
    }
  }
}

// The eight keys that end the menu; every other key is read and ignored.
bool isChoice(uint8_t key) {
  constexpr std::string_view kChoices = "HPQShpqs";
  return key != 0 && kChoices.find(static_cast<char>(key)) != std::string_view::npos;
}

}  // namespace

int16_t ShowMenu(Game& game, std::string_view line) {
  auto& m = game.machine;
  KeyboardService& keyboard = game.keyboard;
  // Typed keys reach the console key buffer only while the handler is removed.
  keyboard.remove();
  m.delay(600);
  drawMenu(game, line);

  // An extended key arrives as 0 (no choice) and then its scan code, which is read like a
  // character: Up (72) is H, Down (80) P, PgDn (81) Q and Del (83) S.
  // The loop tests the key it read: the install that returns to play may hand the handler the
  // releases of keys let go meanwhile, and every byte the handler takes resets lastKey.
  int16_t result = 1;
  uint8_t key = 0;
  do {
    key = m.readKey();
    keyboard.keys().lastKey = key;
    switch (key) {
      case 'S':
      case 's':
        game.soundOn = game.soundOn ? 0 : 1;
        result = 0;
        keyboard.install();
        break;
      case 'P':
      case 'p':
        keyboard.install();
        result = 0;
        break;
      case 'H':
      case 'h':
        DrawPicture(game, "HELP1.VCX", 0, 0);
        WaitKeyOrClick(game.machine, game.mousePresent);
        keyboard.install();
        result = 0;
        break;
      case 'Q':
      case 'q':
        // Quit leaves the handler removed: the program ends with typed input.
        game.quitRequested = 1;
        result = 1;
        break;
      default:
        break;
    }
  } while (!isChoice(key));
  return result;
}

void ShowLossMessage(Game& game, LossCauses& lostTo) {
  // Tested in this order, each replacing the one before: the last cause set names the loss.
  if (lostTo.missile) game.lossMessage = "Toasted by a ground to air missle";
  if (lostTo.flak) game.lossMessage = "Creamed by anti-aircraft fire";
  if (lostTo.collision) game.lossMessage = "Demolished in a mid air collision";
  if (lostTo.artillery) game.lossMessage = "Taken out by artillery fire";
  game.keyboard.remove();
  ShowMenu(game, game.lossMessage);
  lostTo.missile = lostTo.flak = lostTo.collision = lostTo.artillery = 0;
}

}  // namespace zx
