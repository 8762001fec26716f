#include "host/key_bindings.h"

#include <algorithm>
#include <cctype>

namespace zx::host {

namespace {
struct HostKey {
  uint16_t number;  // USB usage = SDL scan code
  std::string_view name;
};

// SDL's names of the scan codes of ordinary keyboards.
constexpr HostKey kHostKeys[] = {
    {4, "A"},
    {5, "B"},
    {6, "C"},
    {7, "D"},
    {8, "E"},
    {9, "F"},
    {10, "G"},
    {11, "H"},
    {12, "I"},
    {13, "J"},
    {14, "K"},
    {15, "L"},
    {16, "M"},
    {17, "N"},
    {18, "O"},
    {19, "P"},
    {20, "Q"},
    {21, "R"},
    {22, "S"},
    {23, "T"},
    {24, "U"},
    {25, "V"},
    {26, "W"},
    {27, "X"},
    {28, "Y"},
    {29, "Z"},
    {30, "1"},
    {31, "2"},
    {32, "3"},
    {33, "4"},
    {34, "5"},
    {35, "6"},
    {36, "7"},
    {37, "8"},
    {38, "9"},
    {39, "0"},
    {40, "Return"},
    {41, "Escape"},
    {42, "Backspace"},
    {43, "Tab"},
    {44, "Space"},
    {45, "-"},
    {46, "="},
    {47, "["},
    {48, "]"},
    {49, "\\"},
    {50, "#"},
    {51, ";"},
    {52, "'"},
    {53, "`"},
    {54, ","},
    {55, "."},
    {56, "/"},
    {57, "CapsLock"},
    {58, "F1"},
    {59, "F2"},
    {60, "F3"},
    {61, "F4"},
    {62, "F5"},
    {63, "F6"},
    {64, "F7"},
    {65, "F8"},
    {66, "F9"},
    {67, "F10"},
    {68, "F11"},
    {69, "F12"},
    {70, "PrintScreen"},
    {71, "ScrollLock"},
    {72, "Pause"},
    {73, "Insert"},
    {74, "Home"},
    {75, "PageUp"},
    {76, "Delete"},
    {77, "End"},
    {78, "PageDown"},
    {79, "Right"},
    {80, "Left"},
    {81, "Down"},
    {82, "Up"},
    {83, "Numlock"},
    {84, "Keypad /"},
    {85, "Keypad *"},
    {86, "Keypad -"},
    {87, "Keypad +"},
    {88, "Keypad Enter"},
    {89, "Keypad 1"},
    {90, "Keypad 2"},
    {91, "Keypad 3"},
    {92, "Keypad 4"},
    {93, "Keypad 5"},
    {94, "Keypad 6"},
    {95, "Keypad 7"},
    {96, "Keypad 8"},
    {97, "Keypad 9"},
    {98, "Keypad 0"},
    {99, "Keypad ."},
    {101, "Application"},
    {103, "Keypad ="},
    {104, "F13"},
    {105, "F14"},
    {106, "F15"},
    {107, "F16"},
    {108, "F17"},
    {109, "F18"},
    {110, "F19"},
    {111, "F20"},
    {112, "F21"},
    {113, "F22"},
    {114, "F23"},
    {115, "F24"},
    {117, "Help"},
    {118, "Menu"},
    {224, "Left Ctrl"},
    {225, "Left Shift"},
    {226, "Left Alt"},
    {227, "Left GUI"},
    {228, "Right Ctrl"},
    {229, "Right Shift"},
    {230, "Right Alt"},
    {231, "Right GUI"},
};

// Host keys the window keeps for itself whatever is bound: F2 and F4 (the quick save and load),
// F9 (the hit-box view) and F12 (the screenshot).
constexpr uint16_t kQuickSaveKey = 59;
constexpr uint16_t kQuickLoadKey = 61;
constexpr uint16_t kHitBoxKey = 66;
constexpr uint16_t kScreenshotKey = 69;

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct DefaultBinding {
  std::string_view host;
  std::string_view pc;
};
// Z X / A D / W sit where keypad 1 2 / 4 6 / 8 sit in the game's own letter layout; S (keypad 5
// there) and Q (keypad 7) are the menu's sound and quit keys, so the help goes on F1.
constexpr DefaultBinding kDefaults[] = {
    {"Z", "KP1"}, {"X", "KP2"}, {"A", "KP4"}, {"D", "KP6"}, {"W", "KP8"}, {"F1", "KP5"},
};
}  // namespace

int findHostKey(std::string_view name) {
  for (const HostKey& k : kHostKeys)
    if (sameName(k.name, name)) return k.number;
  return -1;
}

std::string_view hostKeyName(int hostKey) {
  for (const HostKey& k : kHostKeys)
    if (k.number == hostKey) return k.name;
  return {};
}

std::string parseKeyBinding(std::string_view text, KeyBinding& out) {
  text = trim(text);
  const size_t space = text.find_last_of(" \t");
  if (space == std::string_view::npos) return "takes a host key and a PC key";
  const std::string_view host = trim(text.substr(0, space));
  const std::string_view pc = text.substr(space + 1);
  const int hostKey = findHostKey(host);
  if (hostKey < 0) return "'" + std::string(host) + "' is not a host key";
  if (hostKey == kHitBoxKey || hostKey == kScreenshotKey || hostKey == kQuickSaveKey ||
      hostKey == kQuickLoadKey)
    return std::string(host) + " is kept by the window";
  const platform::PcKey* key = platform::findPcKey(pc);
  if (!key) return "'" + std::string(pc) + "' is not a PC key";
  out = {static_cast<uint16_t>(hostKey), key};
  return {};
}

std::string formatKeyBinding(const KeyBinding& b) {
  return std::string(hostKeyName(b.hostKey)) + " " +
         std::string(b.pcKey ? b.pcKey->name : std::string_view("?"));
}

std::vector<KeyBinding> defaultKeyBindings() {
  std::vector<KeyBinding> out;
  for (const DefaultBinding& d : kDefaults)
    out.push_back({static_cast<uint16_t>(findHostKey(d.host)), platform::findPcKey(d.pc)});
  return out;
}

KeyBindingTable::KeyBindingTable(std::span<const KeyBinding> player) {
  auto apply = [this](const KeyBinding& b) {
    if (b.hostKey < kHostKeyCount && b.pcKey) keys_[b.hostKey] = b.pcKey;
  };
  for (const KeyBinding& b : defaultKeyBindings()) apply(b);
  for (const KeyBinding& b : player) apply(b);
}

const platform::PcKey* KeyBindingTable::find(int hostKey) const {
  if (hostKey < 0 || hostKey >= kHostKeyCount) return nullptr;
  return keys_[static_cast<size_t>(hostKey)];
}

}  // namespace zx::host
