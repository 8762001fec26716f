// The browser's keys as PC keys: a table from `KeyboardEvent.code` (the name of the physical key,
// whatever the layout) to the PC key in the same place, as the window maps its scan codes.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

namespace zx::host {

class KeyBindingTable;

struct DomKey {
  std::string_view code;       // KeyboardEvent.code
  const platform::PcKey* key;  // the PC key in that place
  int hostKey;                 // the window's number of the same key (its USB usage), or -1
};

// Every browser key the PC keyboard has, in a fixed order (the page numbers them by it).
std::span<const DomKey> domKeys();
// The PC key each of domKeys() gives with the key bindings: the bound one where there is one,
// else the key in its place.
std::vector<const platform::PcKey*> boundDomKeys(const KeyBindingTable& bindings);
// The PC key for a KeyboardEvent.code, or nullptr for a key the PC keyboard doesn't have.
const platform::PcKey* findDomKey(std::string_view code);

}  // namespace zx::host
