/*
 * Turns the browser's physical key codes into PC keys, with the window's number for the same key
 * where there is one. A fixed list of names is resolved once into a table that the lookups then
 * read. boundDomKeys walks that table in order and gives one entry per row, so its result and the
 * table are matched by index; findDomKey searches it by code and takes no account of bindings.
 */
#include "host/web/dom_key_map.h"

#include <array>
#include <cstddef>

#include "host/key_bindings.h"

namespace zx::host {

namespace {
struct KeyName {
  std::string_view code;
  std::string_view name;      // the PC key's name (platform/pc_keys)
  std::string_view hostName;  // the window's name of the same key (host/key_bindings), or ""
};

// A row's position is its index in domKeys() and in the result of boundDomKeys(), so inserting or
// moving a row renumbers those after it. Backslash and IntlBackslash both give the PC key
// Backslash; the second has no host name.
constexpr KeyName kKeyNames[] = {
    {"Escape", "Escape", "Escape"},
    {"Digit1", "1", "1"},
    {"Digit2", "2", "2"},
    {"Digit3", "3", "3"},
    {"Digit4", "4", "4"},
    {"Digit5", "5", "5"},
    {"Digit6", "6", "6"},
    {"Digit7", "7", "7"},
    {"Digit8", "8", "8"},
    {"Digit9", "9", "9"},
    {"Digit0", "0", "0"},
    {"Minus", "Minus", "-"},
    {"Equal", "Equals", "="},
    {"Backspace", "Backspace", "Backspace"},
    {"Tab", "Tab", "Tab"},
    {"KeyQ", "Q", "Q"},
    {"KeyW", "W", "W"},
    {"KeyE", "E", "E"},
    {"KeyR", "R", "R"},
    {"KeyT", "T", "T"},
    {"KeyY", "Y", "Y"},
    {"KeyU", "U", "U"},
    {"KeyI", "I", "I"},
    {"KeyO", "O", "O"},
    {"KeyP", "P", "P"},
    {"BracketLeft", "LeftBracket", "["},
    {"BracketRight", "RightBracket", "]"},
    {"Enter", "Enter", "Return"},
    {"ControlLeft", "LCtrl", "Left Ctrl"},
    {"KeyA", "A", "A"},
    {"KeyS", "S", "S"},
    {"KeyD", "D", "D"},
    {"KeyF", "F", "F"},
    {"KeyG", "G", "G"},
    {"KeyH", "H", "H"},
    {"KeyJ", "J", "J"},
    {"KeyK", "K", "K"},
    {"KeyL", "L", "L"},
    {"Semicolon", "Semicolon", ";"},
    {"Quote", "Apostrophe", "'"},
    {"Backquote", "Grave", "`"},
    {"ShiftLeft", "LShift", "Left Shift"},
    {"Backslash", "Backslash", "\\"},
    {"IntlBackslash", "Backslash", ""},
    {"KeyZ", "Z", "Z"},
    {"KeyX", "X", "X"},
    {"KeyC", "C", "C"},
    {"KeyV", "V", "V"},
    {"KeyB", "B", "B"},
    {"KeyN", "N", "N"},
    {"KeyM", "M", "M"},
    {"Comma", "Comma", ","},
    {"Period", "Period", "."},
    {"Slash", "Slash", "/"},
    {"ShiftRight", "RShift", "Right Shift"},
    {"NumpadMultiply", "KPMultiply", "Keypad *"},
    {"AltLeft", "LAlt", "Left Alt"},
    {"Space", "Space", "Space"},
    {"CapsLock", "CapsLock", "CapsLock"},
    {"F1", "F1", "F1"},
    {"F2", "F2", "F2"},
    {"F3", "F3", "F3"},
    {"F4", "F4", "F4"},
    {"F5", "F5", "F5"},
    {"F6", "F6", "F6"},
    {"F7", "F7", "F7"},
    {"F8", "F8", "F8"},
    {"F9", "F9", "F9"},
    {"F10", "F10", "F10"},
    {"F11", "F11", "F11"},
    {"F12", "F12", "F12"},
    {"NumLock", "NumLock", "Numlock"},
    {"ScrollLock", "ScrollLock", "ScrollLock"},
    {"Numpad7", "KP7", "Keypad 7"},
    {"Numpad8", "KP8", "Keypad 8"},
    {"Numpad9", "KP9", "Keypad 9"},
    {"NumpadSubtract", "KPMinus", "Keypad -"},
    {"Numpad4", "KP4", "Keypad 4"},
    {"Numpad5", "KP5", "Keypad 5"},
    {"Numpad6", "KP6", "Keypad 6"},
    {"NumpadAdd", "KPPlus", "Keypad +"},
    {"Numpad1", "KP1", "Keypad 1"},
    {"Numpad2", "KP2", "Keypad 2"},
    {"Numpad3", "KP3", "Keypad 3"},
    {"Numpad0", "KP0", "Keypad 0"},
    {"NumpadDecimal", "KPPeriod", "Keypad ."},
    {"NumpadEnter", "KPEnter", "Keypad Enter"},
    {"NumpadDivide", "KPDivide", "Keypad /"},
    {"ControlRight", "RCtrl", "Right Ctrl"},
    {"AltRight", "RAlt", "Right Alt"},
    {"Home", "Home", "Home"},
    {"ArrowUp", "Up", "Up"},
    {"PageUp", "PageUp", "PageUp"},
    {"ArrowLeft", "Left", "Left"},
    {"ArrowRight", "Right", "Right"},
    {"End", "End", "End"},
    {"ArrowDown", "Down", "Down"},
    {"PageDown", "PageDown", "PageDown"},
    {"Insert", "Insert", "Insert"},
    {"Delete", "Delete", "Delete"},
};
constexpr size_t kKeyCount = sizeof(kKeyNames) / sizeof(kKeyNames[0]);

// Resolves the names row by row: for Minus, the PC key is looked up as "Minus" and the host key as
// "-". The results are stored as they come, so the names must be spelt as those two lookups know
// them.
std::array<DomKey, kKeyCount> makeTable() {
  std::array<DomKey, kKeyCount> table{};
  for (size_t n = 0; n < kKeyCount; ++n)
    table[n] = {kKeyNames[n].code, platform::findPcKey(kKeyNames[n].name),
                kKeyNames[n].hostName.empty() ? -1 : findHostKey(kKeyNames[n].hostName)};
  return table;
}
}  // namespace

std::span<const DomKey> domKeys() {
  // Built on the first call and kept until the program ends, so the returned span stays valid
  // after the function returns.
  static const std::array<DomKey, kKeyCount> table = makeTable();
  return table;
}

std::vector<const platform::PcKey*> boundDomKeys(const KeyBindingTable& bindings) {
  std::vector<const platform::PcKey*> keys;
  for (const DomKey& k : domKeys()) {
    // A host key of -1 is never looked up: with the "\" key rebound, Backslash gives the bound key
    // while IntlBackslash keeps its own.
    const platform::PcKey* bound = k.hostKey >= 0 ? bindings.find(k.hostKey) : nullptr;
    keys.push_back(bound ? bound : k.key);
  }
  return keys;
}

// A linear search for the exact code, case included; the result is the key in that place, whatever
// is bound to it.
const platform::PcKey* findDomKey(std::string_view code) {
  for (const DomKey& k : domKeys())
    if (k.code == code) return k.key;
  return nullptr;
}

}  // namespace zx::host
