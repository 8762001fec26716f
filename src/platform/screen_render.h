// Turning what is on the screen into 32-bit pixels (0x00RRGGBB, rows top to bottom) for a window
// or a screenshot.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/text_screen.h"
#include "platform/video_memory.h"

namespace zx::platform {

constexpr int kTextPixelWidth = kTextColumns * 8;  // 640
constexpr int kTextPixelHeight = kTextRows * 16;   // 400

// The 320 x 200 graphics screen: bytes 0 to 63,999 of video memory through the DAC's colours.
void renderGraphics(const VideoMemory& video, const Dac& dac,
                    std::span<uint32_t, kScreenWidth * kScreenHeight> out);

// The 80 x 25 text screen in the 8 x 16 console font, each character in its colour on black.
void renderText(const TextScreen& text,
                std::span<uint32_t, kTextPixelWidth * kTextPixelHeight> out);

// Nearest-neighbour scaling of a w x h image to dstW x dstH (for instance the 320 x 200 screen
// to a 4:3 picture). `src` holds w * h pixels and `out` dstW * dstH; when either is too small,
// or a size is not positive, nothing is written.
void scaleNearest(std::span<const uint32_t> src, int w, int h, std::span<uint32_t> out, int dstW,
                  int dstH);
std::vector<uint32_t> scaleNearest(std::span<const uint32_t> src, int w, int h, int dstW, int dstH);

}  // namespace zx::platform
