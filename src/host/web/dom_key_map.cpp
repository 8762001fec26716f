#include "host/web/dom_key_map.h"

#include <array>
#include <cstddef>

namespace zx::host {

namespace {
struct KeyName {
  std::string_view code;
  std::string_view name;  // the PC key's name (platform/pc_keys)
};

constexpr KeyName kKeyNames[] = {
    {"Escape", "Escape"},
    {"Digit1", "1"},
    {"Digit2", "2"},
    {"Digit3", "3"},
    {"Digit4", "4"},
    {"Digit5", "5"},
    {"Digit6", "6"},
    {"Digit7", "7"},
    {"Digit8", "8"},
    {"Digit9", "9"},
    {"Digit0", "0"},
    {"Minus", "Minus"},
    {"Equal", "Equals"},
    {"Backspace", "Backspace"},
    {"Tab", "Tab"},
    {"KeyQ", "Q"},
    {"KeyW", "W"},
    {"KeyE", "E"},
    {"KeyR", "R"},
    {"KeyT", "T"},
    {"KeyY", "Y"},
    {"KeyU", "U"},
    {"KeyI", "I"},
    {"KeyO", "O"},
    {"KeyP", "P"},
    {"BracketLeft", "LeftBracket"},
    {"BracketRight", "RightBracket"},
    {"Enter", "Enter"},
    {"ControlLeft", "LCtrl"},
    {"KeyA", "A"},
    {"KeyS", "S"},
    {"KeyD", "D"},
    {"KeyF", "F"},
    {"KeyG", "G"},
    {"KeyH", "H"},
    {"KeyJ", "J"},
    {"KeyK", "K"},
    {"KeyL", "L"},
    {"Semicolon", "Semicolon"},
    {"Quote", "Apostrophe"},
    {"Backquote", "Grave"},
    {"ShiftLeft", "LShift"},
    {"Backslash", "Backslash"},
    {"IntlBackslash", "Backslash"},
    {"KeyZ", "Z"},
    {"KeyX", "X"},
    {"KeyC", "C"},
    {"KeyV", "V"},
    {"KeyB", "B"},
    {"KeyN", "N"},
    {"KeyM", "M"},
    {"Comma", "Comma"},
    {"Period", "Period"},
    {"Slash", "Slash"},
    {"ShiftRight", "RShift"},
    {"NumpadMultiply", "KPMultiply"},
    {"AltLeft", "LAlt"},
    {"Space", "Space"},
    {"CapsLock", "CapsLock"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"NumLock", "NumLock"},
    {"ScrollLock", "ScrollLock"},
    {"Numpad7", "KP7"},
    {"Numpad8", "KP8"},
    {"Numpad9", "KP9"},
    {"NumpadSubtract", "KPMinus"},
    {"Numpad4", "KP4"},
    {"Numpad5", "KP5"},
    {"Numpad6", "KP6"},
    {"NumpadAdd", "KPPlus"},
    {"Numpad1", "KP1"},
    {"Numpad2", "KP2"},
    {"Numpad3", "KP3"},
    {"Numpad0", "KP0"},
    {"NumpadDecimal", "KPPeriod"},
    {"NumpadEnter", "KPEnter"},
    {"NumpadDivide", "KPDivide"},
    {"ControlRight", "RCtrl"},
    {"AltRight", "RAlt"},
    {"Home", "Home"},
    {"ArrowUp", "Up"},
    {"PageUp", "PageUp"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"End", "End"},
    {"ArrowDown", "Down"},
    {"PageDown", "PageDown"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
};
constexpr size_t kKeyCount = sizeof(kKeyNames) / sizeof(kKeyNames[0]);

std::array<DomKey, kKeyCount> makeTable() {
  std::array<DomKey, kKeyCount> table{};
  for (size_t n = 0; n < kKeyCount; ++n)
    table[n] = {kKeyNames[n].code, platform::findPcKey(kKeyNames[n].name)};
  return table;
}
}  // namespace

std::span<const DomKey> domKeys() {
  static const std::array<DomKey, kKeyCount> table = makeTable();
  return table;
}

const platform::PcKey* findDomKey(std::string_view code) {
  for (const DomKey& k : domKeys())
    if (k.code == code) return k.key;
  return nullptr;
}

}  // namespace zx::host
