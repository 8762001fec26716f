// A full-screen picture file of any content drawn with DrawPicture at any place.
// Input: x (16-bit), y (16-bit), then the file's bytes.
#include "fuzz/fuzz_rig.h"
#include "video/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zx::fuzz::InputReader in(data, size);
  const auto x = static_cast<int16_t>(in.word());
  const auto y = static_cast<int16_t>(in.word());
  // DrawPicture visits width x height pixels whatever the file holds: keep each run short.
  if (in.restSize() >= 4) {
    const int32_t w = static_cast<int16_t>(in.rest()[0] | in.rest()[1] << 8);
    const int32_t h = static_cast<int16_t>(in.rest()[2] | in.rest()[3] << 8);
    if (w > 0 && h > 0 && int64_t{w} * h > (int64_t{1} << 22)) return 0;
  }
  zx::fuzz::writeInput("pic.vcx", in.rest(), in.restSize());
  zx::fuzz::Rig rig;
  rig.run([&] { zx::DrawPicture(rig.game, "pic.vcx", x, y); });
  return 0;
}
