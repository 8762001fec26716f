// The player's key bindings: host keys (the physical keys, by the names of the key table,
// host/key_table.h) turned into PC keys before they become scan codes, so that the game sees
// exactly what the PC key would give.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_table.h"
#include "platform/pc_keys.h"

namespace zx::host {

struct KeyBinding {
  uint16_t hostKey = 0;
  const platform::PcKey* pcKey = nullptr;
  bool operator==(const KeyBinding&) const = default;
};

// Parses "HOSTKEY PCKEY" (the host key may hold spaces: the PC key is the last word). Returns an
// empty string, or what is wrong ("takes a host key and a PC key", "Foo is not a host key").
std::string parseKeyBinding(std::string_view text, KeyBinding& out);
// The text of a binding, as parseKeyBinding reads it.
std::string formatKeyBinding(const KeyBinding& b);

// The bindings in force without a settings file: W A S D steer (keypad 8 4 2 6), Z fires a
// missile (keypad 1), X moves down (keypad 2, where the game's own letter layout has it), F1
// shows the help (keypad 5). A host applies bindings only while the game's keyboard handler is
// installed (in flight); at every wait a key is itself.
std::vector<KeyBinding> defaultKeyBindings();

// Host key -> PC key: the defaults, then the player's bindings over them (a later line for the same
// host key wins).
class KeyBindingTable {
 public:
  explicit KeyBindingTable(std::span<const KeyBinding> player = {});
  // The PC key a host key is bound to, or nullptr for a key without a binding.
  const platform::PcKey* find(int hostKey) const;

 private:
  std::array<const platform::PcKey*, kHostKeyCount> keys_{};
};

}  // namespace zx::host
