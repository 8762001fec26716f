// A sprite file of any content, opened into the sprite slot and streamed at any step to any
// destination: the header's width and height, the band reads and the band buffer are the input.
// Input: step (16-bit), base offset (16-bit), row direction (16-bit), then the file's bytes.
#include "fuzz/fuzz_rig.h"
#include "video/pictures.h"
#include "video/streamed_sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zx::fuzz::InputReader in(data, size);
  const auto step = static_cast<int16_t>(in.word());
  const uint16_t base = in.word();
  const bool up = (in.word() & 1) != 0;
  // A header of up to 32,767 x 32,767 visits that many pixels per drawing, as the game does: keep
  // each run to a few million visits so the fuzzer explores instead of waiting.
  if (in.restSize() >= 4) {
    const int32_t w = static_cast<int16_t>(in.rest()[0] | in.rest()[1] << 8);
    const int32_t h = static_cast<int16_t>(in.rest()[2] | in.rest()[3] << 8);
    const int32_t s = step < 1 ? 1 : step;
    if (w > 0 && h > 0 && int64_t{w / s} * (h / s) > (int64_t{1} << 22)) return 0;
  }
  zx::fuzz::writeInput("spr.vcx", in.rest(), in.restSize());
  zx::fuzz::Rig rig;
  rig.run([&] {
    zx::OpenSpriteFile(rig.so, "spr.vcx");
    zx::SpriteVisit visit;
    const int32_t rowStep = up ? -320 : 320;
    zx::streamSprite(
        rig.so, rig.so.sprite, step,
        [&](int16_t i, int16_t j) { return int32_t{base} + rowStep * i + j; }, visit);
    zx::CloseSpriteFile(rig.so);
  });
  return 0;
}
