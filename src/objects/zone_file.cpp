/*
 * Fills the target table from a zone file, checking the name's extension before the open and the
 * first byte before the records. A refusal at either check leaves the table as it was; a failed
 * open ends the program with a message.
 */
#include "objects/zone_file.h"

#include <array>

#include "game/game.h"
#include "input/mouse.h"
#include "platform/program_end.h"
#include "platform/wrap16.h"

namespace zx {

namespace {
constexpr char kBell[] = "\x07";
constexpr uint32_t kRecordBytes = 10;
}  // namespace

bool LoadZoneFile(Game& game, std::string_view fullName) {
  auto& m = game.machine;
  auto& files = m.files();
  const std::string_view name = fullName.substr(0, platform::kMaxFileName);
  const platform::SplitName parts = platform::splitPath(name);
  // The extension runs from the first dot and is cut to four characters, so "a.b.zon" gives ".b.z"
  // and is refused, as is ".Zon".
  if (parts.ext != ".zon" && parts.ext != ".ZON") {
    m.writeText(kBell);
    return false;
  }
  platform::File f;
  files.openFile(f, name);
  if (files.lastIoError() != 0) {
    m.writeText(kBell);
    m.graph().closeGraph();
    game.keyboard.remove();
    m.writeText(std::string(name) + " Wrong Zone file (*.ZON)");
    WaitKeyOrClick(game.machine, game.mousePresent);
    platform::halt(1);
  }
  uint8_t first = 0;
  files.readBlock(f, &first, 1);
  if (first != 'D') {
    m.writeText(kBell);
    files.closeFile(f);
    return false;
  }
  // The records the file reaches are replaced; the rest keep what they held.
  std::array<uint8_t, kZoneTargetCount * kRecordBytes> raw{};
  const uint32_t got = files.readBlockCounted(f, raw.data(), static_cast<uint32_t>(raw.size()));
  for (uint32_t byte = 0; byte < got; ++byte) {
    // Entry 0 is not filled from the file. Byte 23 goes to entry 3, where place 3 is the high byte
    // of `top`.
    ZoneTarget& t = game.zoneTargets[1 + byte / kRecordBytes];
    const uint32_t inRecord = byte % kRecordBytes;
    uint16_t* words[5] = {&t.left, &t.top, &t.right, &t.bottom, &t.spare};
    uint16_t& w = *words[inRecord / 2];
    // Words come low byte first. Each half is merged in alone, so a file ending between the halves
    // leaves the old high byte.
    if (inRecord % 2 == 0)
      w = wrapUint16((w & 0xFF00u) | raw[byte]);
    else
      w = wrapUint16((w & 0x00FFu) | (raw[byte] << 8));
  }
  files.closeFile(f);
  return true;
}

}  // namespace zx
