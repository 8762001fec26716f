/*
 * Feeds streamSprite one band at a time through so.rowBuffer, which the next call reuses, and
 * leaves the byte count, cut to 16 bits, in so.readCount.
 */
#include "video/streamed_sprite.h"
#include "platform/wrap16.h"

namespace zx {

uint32_t readBand(Sortie& so, FileSlot& slot, uint32_t bandBytes) {
  auto& files = so.game.machine.files();
  const uint32_t fits = std::min<uint32_t>(bandBytes, kRowBufferBytes);
  const uint32_t got = files.readBlockCounted(slot.file, so.rowBuffer.data(), fits);
  so.readCount = wrapUint16(got);
  if (bandBytes > fits) files.skipBytes(slot.file, bandBytes - fits);
  return got;
}

}  // namespace zx
