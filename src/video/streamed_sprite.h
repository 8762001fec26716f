// Streamed sprite drawing: a picture is read from its open file a band of rows at a time and
// subsampled with a step s (only the first row of every band and every s-th column is drawn), its
// non-zero pixels written into the frame at a destination the calling object computes. Nothing
// is cached: every drawing reads the file again.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/file_slot.h"
#include "game/game.h"
#include "game/sortie.h"
#include "platform/wrap16.h"

namespace zx {

// The last band, column and offset a drawing visited (whether or not that pixel was written).
// A drawing that visits no band or no column leaves the fields it did not reach as they were.
struct SpriteVisit {
  int16_t band = 0;
  int16_t column = 0;
  uint16_t offset = 0;
};

// Reads one band of `bandBytes` bytes into the band buffer. A band larger than the buffer (only a
// damaged or oversized picture has one) fills the buffer and skips the rest of the band in the
// file, so the file stays in step and nothing is written past the buffer.
uint32_t readBand(Sortie& so, FileSlot& slot, uint32_t bandBytes);

struct NoStop {
  bool operator()(int16_t, int16_t, uint16_t) const { return false; }
};

// Draws the picture open in `slot` with step `s` (at least 1). `dest(i, j)` gives the 32-bit
// destination of band i, column j (both from 1); it is reduced modulo 65,536 here. After each
// written pixel `stop(i, j, offset)` may end the band early (the tracer's hit test).
template <class Dest, class Stop = NoStop>
void streamSprite(Sortie& so, FileSlot& slot, int16_t s, Dest dest, SpriteVisit& visit,
                  Stop stop = {}) {
  if (s < 1) s = 1;
  const int32_t width = wrapInt16(slot.width);
  const int32_t height = wrapInt16(slot.height);
  const int32_t bands = height / s;
  const int32_t cols = width / s;
  const uint32_t bandBytes =
      width > 0 ? static_cast<uint32_t>(s) * static_cast<uint32_t>(width) : 0;
  for (int32_t i = 1; i <= bands; ++i) {
    const uint32_t got = readBand(so, slot, bandBytes);
    (void)got;
    visit.band = wrapInt16(i);
    for (int32_t j = 1; j <= cols; ++j) {
      const uint32_t index = static_cast<uint32_t>(j * s - 1);
      const uint16_t offset = wrapUint16(dest(wrapInt16(i), wrapInt16(j)));
      visit.column = wrapInt16(j);
      visit.offset = offset;
      const uint8_t p = index < kRowBufferBytes ? so.rowBuffer[index] : 0;
      if (p != 0) {
        so.plot(offset, p);
        if (stop(wrapInt16(i), wrapInt16(j), offset)) break;
      }
    }
  }
}

}  // namespace zx
