// The 16-bit arithmetic of the game: a value held in 16 bits wraps modulo 65,536, and its signed
// reading takes 32,768 and up as negative; offsets into the screen and the frame count 320 bytes
// a row.
#pragma once

#include <cstdint>

#include "platform/video_memory.h"

namespace zx::platform {

// The low 16 bits of `v`, read as a signed value.
constexpr int16_t wrapInt16(int64_t v) {
  return static_cast<int16_t>(v);
}
// The low 16 bits of `v`, read as an unsigned value.
constexpr uint16_t wrapUint16(int64_t v) {
  return static_cast<uint16_t>(v);
}

// The offset of row `row`, column `column` of the 320-pixel rows of the screen, not wrapped (the
// caller wraps where the game does).
constexpr int32_t screenOffset(int32_t row, int32_t column = 0) {
  return row * kScreenWidth + column;
}

}  // namespace zx::platform

namespace zx {
// The game's code writes them unqualified.
using platform::screenOffset;
using platform::wrapInt16;
using platform::wrapUint16;
}  // namespace zx
