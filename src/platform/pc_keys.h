// The keys of a PC keyboard: the scan-code set 1 bytes each key sends and the characters the
// keyboard service puts into the console key buffer for it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zx::platform {

struct PcKey {
  std::string_view name;  // as scripts and recordings spell it
  uint8_t scan;           // set 1 make code; the release code is scan + 128
  bool extended;          // a key of the separate cursor block: sent after the prefix byte 224
  uint8_t normal;         // character in the console key buffer; 0: extended code (0, scan)
  uint8_t shifted;        // the same with Shift held
  bool letter;            // Caps Lock swaps normal and shifted
};

constexpr uint8_t kExtendedPrefix = 224;

std::span<const PcKey> pcKeys();
// The key of that name (case-insensitive), or nullptr.
const PcKey* findPcKey(std::string_view name);

}  // namespace zx::platform
