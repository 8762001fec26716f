/*
 * Copies a flight into a FlightState and back, the restore mirroring the save: machine first, then
 * the game's globals, keyboard and timer, then the four file slots, then the loop's record. Each
 * slot's file goes through a mark from Files, kept with its width and height.
 */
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
  into.game = g;
  into.keys = g.keyboard.keys();
  into.keyboardInstalled = !g.keyboard.handlerRemoved();
  into.timer = g.timer;

  platform::Files& files = m.files();
  saveSlot(files, so.terrain, into.terrain);
  saveSlot(files, so.heliFrame, into.heliFrame);
  saveSlot(files, so.sprite, into.sprite);
  saveSlot(files, so.blast, into.blast);
  into.sortie = so;
}

void restoreFlight(Sortie& so, const FlightState& from) {
  Game& g = so.game;
  platform::Machine& m = g.machine;
  m.restoreState(from.machine);
  // Game and Sortie delete assignment, so only their plain-value base is written; the machine
  // reference, hooks and quick save path stay those of the running program.
  static_cast<GameValues&>(g) = from.game;
  g.keyboard.keys() = from.keys;
  g.keyboard.restoreInstalled(from.keyboardInstalled);
  g.timer = from.timer;

  platform::Files& files = m.files();
  restoreSlot(files, so.terrain, from.terrain);
  restoreSlot(files, so.heliFrame, from.heliFrame);
  restoreSlot(files, so.sprite, from.sprite);
  restoreSlot(files, so.blast, from.blast);
  // Comes after the slots, so the saved I/O result stands whatever their restores left.
  files.setIoResult(from.machine.ioResult);
  static_cast<SortieValues&>(so) = from.sortie;
}

}  // namespace zx
