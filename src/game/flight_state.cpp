#include "game/flight_state.h"

namespace zx {

namespace {
void saveSlot(platform::Files& files, FileSlot& slot, FlightState::Slot& into) {
  into.file = files.mark(slot.file);
  into.width = slot.width;
  into.height = slot.height;
}
void restoreSlot(platform::Files& files, FileSlot& slot, const FlightState::Slot& from) {
  files.restore(slot.file, from.file);
  slot.width = from.width;
  slot.height = from.height;
}
}  // namespace

void saveFlight(Sortie& so, FlightState& into) {
  Game& g = so.game;
  platform::Machine& m = g.machine;
  m.saveState(into.machine);
  into.heliLost = g.heliLost;
  into.soundOn = g.soundOn;
  into.quitRequested = g.quitRequested;
  into.lossMessage = g.lossMessage;
  into.mouseX = g.mouseX;
  into.mouseY = g.mouseY;
  into.zoneTargets = g.zoneTargets;
  into.gamePalette = g.gamePalette;
  into.fadeTable = g.fadeTable;
  into.mousePresent = g.mousePresent;
  into.keys = g.keyboard.keys();
  into.keyboardInstalled = !g.keyboard.handlerRemoved();
  into.timer = g.timer;

  platform::Files& files = m.files();
  saveSlot(files, so.terrain, into.terrain);
  saveSlot(files, so.heliFrame, into.heliFrame);
  saveSlot(files, so.sprite, into.sprite);
  saveSlot(files, so.blast, into.blast);
  into.rowBuffer = so.rowBuffer;
  into.terrainReadCount = so.terrainReadCount;
  into.readCount = so.readCount;
  into.scrollRow = so.scrollRow;
  into.scrollSpeed = so.scrollSpeed;
  into.frameNumber = so.frameNumber;
  into.frameCounter = so.frameCounter;
  into.helicopter = so.helicopter;
  into.weapons = so.weapons;
  into.enemy = so.enemy;
  into.launcher = so.launcher;
  into.targets = so.targets;
  into.lostTo = so.lostTo;
  into.tally = so.tally;
  into.artilleryLive = so.artilleryLive;
  into.flakStep = so.flakStep;
  into.blastSequence = so.blastSequence;
  into.crashStep = so.crashStep;
  into.crashScale = so.crashScale;
  into.hitBoxes = so.hitBoxes;
}

void restoreFlight(Sortie& so, const FlightState& from) {
  Game& g = so.game;
  platform::Machine& m = g.machine;
  m.restoreState(from.machine);
  g.heliLost = from.heliLost;
  g.soundOn = from.soundOn;
  g.quitRequested = from.quitRequested;
  g.lossMessage = from.lossMessage;
  g.mouseX = from.mouseX;
  g.mouseY = from.mouseY;
  g.zoneTargets = from.zoneTargets;
  g.gamePalette = from.gamePalette;
  g.fadeTable = from.fadeTable;
  g.mousePresent = from.mousePresent;
  g.keyboard.keys() = from.keys;
  g.keyboard.restoreInstalled(from.keyboardInstalled);
  g.timer = from.timer;

  platform::Files& files = m.files();
  restoreSlot(files, so.terrain, from.terrain);
  restoreSlot(files, so.heliFrame, from.heliFrame);
  restoreSlot(files, so.sprite, from.sprite);
  restoreSlot(files, so.blast, from.blast);
  files.setIoResult(from.machine.ioResult);
  so.rowBuffer = from.rowBuffer;
  so.terrainReadCount = from.terrainReadCount;
  so.readCount = from.readCount;
  so.scrollRow = from.scrollRow;
  so.scrollSpeed = from.scrollSpeed;
  so.frameNumber = from.frameNumber;
  so.frameCounter = from.frameCounter;
  so.helicopter = from.helicopter;
  so.weapons = from.weapons;
  so.enemy = from.enemy;
  so.launcher = from.launcher;
  so.targets = from.targets;
  so.lostTo = from.lostTo;
  so.tally = from.tally;
  so.artilleryLive = from.artilleryLive;
  so.flakStep = from.flakStep;
  so.blastSequence = from.blastSequence;
  so.crashStep = from.crashStep;
  so.crashScale = from.crashScale;
  so.hitBoxes = from.hitBoxes;
}

}  // namespace zx
