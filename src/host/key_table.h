// The one table of the keyboard: a row per physical key, with its number (the USB usage, which is
// what SDL's scan codes are), SDL's name for it (the name `bind` lines use), the browser's
// `KeyboardEvent.code` of the same key, and the PC key in that place (platform/pc_keys: its scan
// codes and the name scripts use). The window's map, the page's map and the bindings' names all
// come from it; no window library and no browser is involved.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pc_keys.h"

namespace zx::host {

// A host key is a physical key by its number, the USB usage; host key numbers run below this.
constexpr int kHostKeyCount = 512;

struct KeyRow {
  uint16_t hostKey;            // the USB usage = SDL's scan code
  std::string_view hostName;   // SDL's name of the scan code ("Keypad 5"), "" where SDL has none
  std::string_view domCode;    // KeyboardEvent.code ("Numpad5"), "" for a key the page leaves alone
  std::string_view pcKeyName;  // the PC key in the same place, "" for a key the PC lacks
};

std::span<const KeyRow> keyRows();

// The host key of that name ("Z", "F1", "Left Ctrl", "Keypad 5", case-insensitive), or -1.
int findHostKey(std::string_view name);
// The name of a host key, or "" for a number without one.
std::string_view hostKeyName(int hostKey);
// The PC key in the place of a host key, or nullptr for a key the PC keyboard doesn't have.
const platform::PcKey* pcKeyOfHostKey(int hostKey);

// A key of the page, as the page numbers them (the order of domKeys()).
struct DomKey {
  std::string_view code;       // KeyboardEvent.code
  const platform::PcKey* key;  // the PC key in that place
  int hostKey;                 // the host key of the same place
};

// Every browser key the PC keyboard has, in a fixed order (the page numbers them by it).
std::span<const DomKey> domKeys();
// The PC key for a KeyboardEvent.code, or nullptr for a key the PC keyboard doesn't have.
const platform::PcKey* findDomKey(std::string_view code);

}  // namespace zx::host
