// Picture files: whole pictures drawn straight into video memory, and the open routines that put
// a picture file into one of the game's file slots and read its header.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/file_slot.h"

namespace zx {

struct Game;
struct Sortie;

constexpr uint32_t kPictureRowBytes = 400;

// Draws the whole picture into video memory, pixel (i, j) (from 1) at offset (y + i) * 320 + x + j
// (16-bit, wrapping); pixel 0 is transparent. A missing file is the missing-file stop.
void DrawPicture(Game& game, std::string_view name, int16_t x, int16_t y);

// Opens `name` into a slot and reads its header (a file shorter than 4 bytes is fatal).
void OpenTerrainFile(Sortie& so, std::string_view name, bool closeFirst);
void OpenHeliFrameFile(Sortie& so, std::string_view name, bool closeFirst);
void OpenSpriteFile(Sortie& so, std::string_view name);
void OpenBlastFile(Sortie& so, std::string_view name);
void CloseSpriteFile(Sortie& so);
void CloseBlastFile(Sortie& so);

// The shared open step: cut the name, optionally close first, open, check, read the header.
void OpenPictureSlot(Game& game, FileSlot& slot, std::string_view name, bool closeFirst);

}  // namespace zx
