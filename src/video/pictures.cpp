/*
 * Reads picture files that start with two little-endian 16-bit words, width then height, followed
 * by the pixels row by row. DrawPicture opens, draws and closes a file in one call, whereas the
 * slot routines stop after the header and leave the file open at its first pixel for later reads.
 * Both check the open before reading anything, since CheckFileFound does not return after a
 * failure.
 */
#include "video/pictures.h"

#include <array>

#include "game/game.h"
#include "game/sortie.h"
#include "platform/wrap16.h"
#include "video/missing_file.h"

namespace zx {

namespace {
uint16_t readWord(platform::Files& files, platform::File& f) {
  std::array<uint8_t, 2> b{};
  files.readBlock(f, b.data(), 2);
  return wrapUint16(b[0] | (b[1] << 8));
}

uint16_t readWordCounted(platform::Files& files, platform::File& f) {
  std::array<uint8_t, 2> b{};
  files.readBlockCounted(f, b.data(), 2);
  return wrapUint16(b[0] | (b[1] << 8));
}
}  // namespace

void DrawPicture(Game& game, std::string_view name, int16_t x, int16_t y) {
  auto& files = game.machine.files();
  auto& video = game.machine.video();
  platform::File f;
  files.openFile(f, name);
  CheckFileFound(game);
  const int16_t width = wrapInt16(readWordCounted(files, f));
  const int16_t height = wrapInt16(readWordCounted(files, f));
  // Rows wider than the row buffer are drawn as far as the buffer holds them; the rest of such a
  // row is skipped in the file, so the following rows still start where they should.
  std::array<uint8_t, kPictureRowBytes> row{};
  // A header width of 32,768 or more turns negative as a signed word (65,535 becomes -1) and
  // counts as an empty row, so no huge unsigned length reaches the reads.
  const uint32_t rowBytes = width > 0 ? static_cast<uint32_t>(width) : 0;
  const uint32_t fits = std::min<uint32_t>(rowBytes, kPictureRowBytes);
  for (int32_t i = 1; i <= height; ++i) {
    files.readBlockCounted(f, row.data(), fits);
    if (rowBytes > fits) files.skipBytes(f, rowBytes - fits);
    // Rows and columns count from 1, so the first pixel lands one row below and one column right
    // of (x, y): with both 0 it goes to offset 320 + 0 + 1 = 321.
    const uint16_t rowStart = wrapUint16(screenOffset(y + i, x));
    for (uint32_t j = 1; j <= fits; ++j) {
      const uint8_t p = row[j - 1];
      if (p != 0) video.at(wrapUint16(rowStart + j)) = p;
    }
  }
  files.closeFile(f);
}

void OpenPictureSlot(Game& game, FileSlot& slot, std::string_view name, bool closeFirst) {
  auto& files = game.machine.files();
  if (closeFirst) files.closeFile(slot.file);
  files.openFile(slot.file, name);
  CheckFileFound(game);
  slot.width = readWord(files, slot.file);
  slot.height = readWord(files, slot.file);
}

void OpenTerrainFile(Sortie& so, std::string_view name, bool closeFirst) {
  OpenPictureSlot(so.game, so.terrain, name, closeFirst);
}
void OpenHeliFrameFile(Sortie& so, std::string_view name, bool closeFirst) {
  OpenPictureSlot(so.game, so.heliFrame, name, closeFirst);
}
void OpenSpriteFile(Sortie& so, std::string_view name) {
  OpenPictureSlot(so.game, so.sprite, name, false);
}
void OpenBlastFile(Sortie& so, std::string_view name) {
  OpenPictureSlot(so.game, so.blast, name, false);
}
void CloseSpriteFile(Sortie& so) {
  so.game.machine.files().closeFile(so.sprite.file);
}
void CloseBlastFile(Sortie& so) {
  so.game.machine.files().closeFile(so.blast.file);
}

}  // namespace zx
