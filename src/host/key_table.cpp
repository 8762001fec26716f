/*
 * Holds one row per physical key and answers lookups between host key numbers, host names, browser
 * codes and PC keys. Finding a number by host name, or a host name by number, scans the rows
 * directly. The two conversions to PC keys use tables derived from the same rows: an array indexed
 * by host key number, and a compact list of the rows that have a browser code. Each derived table
 * is built on the first call that needs it and then kept.
 */
#include "host/key_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/dos_names.h"

namespace zx::host {

namespace {

// By host key number. SDL has no name for the key beside the left Shift of European keyboards
// (100), so no binding can name it; the key of the non-US # (50) reports the browser's
// "Backslash", as the US backslash does.
constexpr KeyRow kRows[] = {
    {4, "A", "KeyA", "A"},
    {5, "B", "KeyB", "B"},
    {6, "C", "KeyC", "C"},
    {7, "D", "KeyD", "D"},
    {8, "E", "KeyE", "E"},
    {9, "F", "KeyF", "F"},
    {10, "G", "KeyG", "G"},
    {11, "H", "KeyH", "H"},
    {12, "I", "KeyI", "I"},
    {13, "J", "KeyJ", "J"},
    {14, "K", "KeyK", "K"},
    {15, "L", "KeyL", "L"},
    {16, "M", "KeyM", "M"},
    {17, "N", "KeyN", "N"},
    {18, "O", "KeyO", "O"},
    {19, "P", "KeyP", "P"},
    {20, "Q", "KeyQ", "Q"},
    {21, "R", "KeyR", "R"},
    {22, "S", "KeyS", "S"},
    {23, "T", "KeyT", "T"},
    {24, "U", "KeyU", "U"},
    {25, "V", "KeyV", "V"},
    {26, "W", "KeyW", "W"},
    {27, "X", "KeyX", "X"},
    {28, "Y", "KeyY", "Y"},
    {29, "Z", "KeyZ", "Z"},
    {30, "1", "Digit1", "1"},
    {31, "2", "Digit2", "2"},
    {32, "3", "Digit3", "3"},
    {33, "4", "Digit4", "4"},
    {34, "5", "Digit5", "5"},
    {35, "6", "Digit6", "6"},
    {36, "7", "Digit7", "7"},
    {37, "8", "Digit8", "8"},
    {38, "9", "Digit9", "9"},
    {39, "0", "Digit0", "0"},
    {40, "Return", "Enter", "Enter"},
    {41, "Escape", "Escape", "Escape"},
    {42, "Backspace", "Backspace", "Backspace"},
    {43, "Tab", "Tab", "Tab"},
    {44, "Space", "Space", "Space"},
    {45, "-", "Minus", "Minus"},
    {46, "=", "Equal", "Equals"},
    {47, "[", "BracketLeft", "LeftBracket"},
    {48, "]", "BracketRight", "RightBracket"},
    {49, "\\", "Backslash", "Backslash"},
    {50, "#", "", "Backslash"},
    {51, ";", "Semicolon", "Semicolon"},
    {52, "'", "Quote", "Apostrophe"},
    {53, "`", "Backquote", "Grave"},
    {54, ",", "Comma", "Comma"},
    {55, ".", "Period", "Period"},
    {56, "/", "Slash", "Slash"},
    {57, "CapsLock", "CapsLock", "CapsLock"},
    {58, "F1", "F1", "F1"},
    {59, "F2", "F2", "F2"},
    {60, "F3", "F3", "F3"},
    {61, "F4", "F4", "F4"},
    {62, "F5", "F5", "F5"},
    {63, "F6", "F6", "F6"},
    {64, "F7", "F7", "F7"},
    {65, "F8", "F8", "F8"},
    {66, "F9", "F9", "F9"},
    {67, "F10", "F10", "F10"},
    {68, "F11", "F11", "F11"},
    {69, "F12", "F12", "F12"},
    {70, "PrintScreen", "", ""},
    {71, "ScrollLock", "ScrollLock", "ScrollLock"},
    {72, "Pause", "", ""},
    {73, "Insert", "Insert", "Insert"},
    {74, "Home", "Home", "Home"},
    {75, "PageUp", "PageUp", "PageUp"},
    {76, "Delete", "Delete", "Delete"},
    {77, "End", "End", "End"},
    {78, "PageDown", "PageDown", "PageDown"},
    {79, "Right", "ArrowRight", "Right"},
    {80, "Left", "ArrowLeft", "Left"},
    {81, "Down", "ArrowDown", "Down"},
    {82, "Up", "ArrowUp", "Up"},
    {83, "Numlock", "NumLock", "NumLock"},
    {84, "Keypad /", "NumpadDivide", "KPDivide"},
    {85, "Keypad *", "NumpadMultiply", "KPMultiply"},
    {86, "Keypad -", "NumpadSubtract", "KPMinus"},
    {87, "Keypad +", "NumpadAdd", "KPPlus"},
    {88, "Keypad Enter", "NumpadEnter", "KPEnter"},
    {89, "Keypad 1", "Numpad1", "KP1"},
    {90, "Keypad 2", "Numpad2", "KP2"},
    {91, "Keypad 3", "Numpad3", "KP3"},
    {92, "Keypad 4", "Numpad4", "KP4"},
    {93, "Keypad 5", "Numpad5", "KP5"},
    {94, "Keypad 6", "Numpad6", "KP6"},
    {95, "Keypad 7", "Numpad7", "KP7"},
    {96, "Keypad 8", "Numpad8", "KP8"},
    {97, "Keypad 9", "Numpad9", "KP9"},
    {98, "Keypad 0", "Numpad0", "KP0"},
    {99, "Keypad .", "NumpadDecimal", "KPPeriod"},
    {100, "", "IntlBackslash", "Backslash"},
    {101, "Application", "", ""},
    {103, "Keypad =", "", ""},
    {104, "F13", "", ""},
    {105, "F14", "", ""},
    {106, "F15", "", ""},
    {107, "F16", "", ""},
    {108, "F17", "", ""},
    {109, "F18", "", ""},
    {110, "F19", "", ""},
    {111, "F20", "", ""},
    {112, "F21", "", ""},
    {113, "F22", "", ""},
    {114, "F23", "", ""},
    {115, "F24", "", ""},
    {117, "Help", "", ""},
    {118, "Menu", "", ""},
    {224, "Left Ctrl", "ControlLeft", "LCtrl"},
    {225, "Left Shift", "ShiftLeft", "LShift"},
    {226, "Left Alt", "AltLeft", "LAlt"},
    {227, "Left GUI", "", ""},
    {228, "Right Ctrl", "ControlRight", "RCtrl"},
    {229, "Right Shift", "ShiftRight", "RShift"},
    {230, "Right Alt", "AltRight", "RAlt"},
    {231, "Right GUI", "", ""},
};
// Counted at compile time so that the array of makeDomKeys has exactly one slot per row with a
// browser code. The test here and the one in makeDomKeys must stay the same: a looser one there
// would write past the end.
constexpr size_t kDomKeyCount = static_cast<size_t>(std::count_if(
    std::begin(kRows), std::end(kRows), [](const KeyRow& r) { return !r.domCode.empty(); }));

// Searches by number because the rows have gaps (102, 116, 119 to 223), so a host key number is
// not an index into kRows.
const KeyRow* rowOf(int hostKey) {
  for (const KeyRow& r : kRows)
    if (r.hostKey == hostKey) return &r;
  return nullptr;
}

// A row without a PC key name, such as "Left GUI", gives nullptr without a lookup.
const platform::PcKey* pcKeyOf(const KeyRow& r) {
  return r.pcKeyName.empty() ? nullptr : platform::findPcKey(r.pcKeyName);
}

// Spreads the rows over an array indexed by host key number; numbers without a row, such as 102,
// keep the nullptr they start with.
struct HostKeyMap {
  std::array<const platform::PcKey*, kHostKeyCount> keys{};
  HostKeyMap() {
    // The index is not checked, so each row's number must be below kHostKeyCount; the highest is
    // 231.
    for (const KeyRow& r : kRows) keys[r.hostKey] = pcKeyOf(r);
  }
};

// Packs the rows that have a browser code, in row order. The position is not the host key number:
// "KeyA" (4) is at 0 and "Backslash" (49) at 45, and "Semicolon" (51) follows at 46 because row 50
// has no code. Adding or moving such a row renumbers the ones after it.
std::array<DomKey, kDomKeyCount> makeDomKeys() {
  std::array<DomKey, kDomKeyCount> table{};
  size_t n = 0;
  for (const KeyRow& r : kRows)
    if (!r.domCode.empty()) table[n++] = {r.domCode, pcKeyOf(r), r.hostKey};
  return table;
}

}  // namespace

std::span<const KeyRow> keyRows() {
  return kRows;
}

int findHostKey(std::string_view name) {
  // Row 100 has an empty host name, which an empty search would otherwise match.
  if (name.empty()) return -1;
  for (const KeyRow& r : kRows)
    if (platform::sameIgnoringAsciiCase(r.hostName, name)) return r.hostKey;
  return -1;
}

// The view points at a string literal of the table, so it stays valid for the whole run. Row 100
// gives the same empty result as a number without a row.
std::string_view hostKeyName(int hostKey) {
  const KeyRow* r = rowOf(hostKey);
  return r ? r->hostName : std::string_view{};
}

const platform::PcKey* pcKeyOfHostKey(int hostKey) {
  static const HostKeyMap map;
  // Checked before the cast, which would turn a negative number into a huge index.
  if (hostKey < 0 || hostKey >= kHostKeyCount) return nullptr;
  return map.keys[static_cast<size_t>(hostKey)];
}

std::span<const DomKey> domKeys() {
  // Static, so the returned span stays valid after the call.
  static const std::array<DomKey, kDomKeyCount> table = makeDomKeys();
  return table;
}

// The comparison is exact, unlike findHostKey's: "keya" finds nothing.
const platform::PcKey* findDomKey(std::string_view code) {
  for (const DomKey& k : domKeys())
    if (k.code == code) return k.key;
  return nullptr;
}

}  // namespace zx::host
