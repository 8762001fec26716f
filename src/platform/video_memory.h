// The VGA screen in its 320 x 200 x 256-colour mode and the colour table of its DAC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zx::platform {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr uint32_t kVisibleBytes = 64000;  // bytes 0 to 63,999 are shown
constexpr uint32_t kVideoBytes = 65536;    // the whole writable window

// The 64 KiB video memory window: pixel (x, y) of the screen is byte y * 320 + x; bytes 64,000 to
// 65,535 are writable but never shown.
struct VideoMemory {
  std::array<uint8_t, kVideoBytes> bytes{};

  uint8_t& at(uint16_t offset) { return bytes[offset]; }
  uint8_t at(uint16_t offset) const { return bytes[offset]; }
};

// The DAC colour table: 256 entries of red, green, blue, each 0 to 63. Written through the
// index port (3C8h) and the data port (3C9h), three data writes per entry, the index advancing by
// itself after each entry; or all at once (the video BIOS block call).
class Dac {
 public:
  void writeIndex(uint8_t index) {
    index_ = index;
    component_ = 0;
  }
  void writeData(uint8_t value) {
    rgb_[index_ * 3u + component_] = static_cast<uint8_t>(value & 63u);
    if (++component_ == 3) {
      component_ = 0;
      index_ = static_cast<uint8_t>(index_ + 1);
    }
  }
  void setAll(const std::array<uint8_t, 768>& table) {
    for (size_t n = 0; n < table.size(); ++n) rgb_[n] = static_cast<uint8_t>(table[n] & 63u);
  }
  const std::array<uint8_t, 768>& table() const { return rgb_; }
  // 8-bit RGB of an entry, scaling 0..63 to 0..255.
  uint32_t rgb888(uint8_t entry) const {
    auto c = [&](int k) { return static_cast<uint32_t>(rgb_[entry * 3u + k] * 255u / 63u); };
    return (c(0) << 16) | (c(1) << 8) | c(2);
  }

 private:
  std::array<uint8_t, 768> rgb_{};
  uint8_t index_ = 0;
  uint8_t component_ = 0;
};

}  // namespace zx::platform
