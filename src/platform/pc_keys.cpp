/*
 * Holds one constant table of keys, built at compile time by four small helpers that differ in
 * which characters and prefix a key has, and answers from it either as a whole or by name. A scan
 * code alone does not identify a key: Enter and KPEnter both have 28 and only the extended flag
 * tells them apart. Nothing here changes after start-up, so pointers and spans into the table stay
 * valid for the whole run.
 */
#include "platform/pc_keys.h"

#include <array>

#include "platform/dos_names.h"

namespace zx::platform {

namespace {
// A letter key. Upper case is 32 below lower case in ASCII, so 'q' (113) gives 'Q' (81); `lower`
// must therefore be a lower-case letter.
constexpr PcKey L(std::string_view n, uint8_t scan, char lower) {
  return {n, scan, false, static_cast<uint8_t>(lower), static_cast<uint8_t>(lower - 32), true};
}
// A key with characters that Caps Lock leaves alone. Keys that Shift does not change pass the same
// character twice, as Escape does with 27, 27.
constexpr PcKey C(std::string_view n, uint8_t scan, char normal, char shifted) {
  return {n, scan, false, static_cast<uint8_t>(normal), static_cast<uint8_t>(shifted), false};
}
// A key without a character: the two zeros mark it as giving an extended code or, for keys such as
// LShift, no character of its own.
constexpr PcKey X(std::string_view n, uint8_t scan) {
  return {n, scan, false, 0, 0, false};
}
// As X, but sent after the prefix byte. KPEnter and KPDivide have both the prefix and a character,
// so the table spells them out in full.
constexpr PcKey E(std::string_view n, uint8_t scan) {
  return {n, scan, true, 0, 0, false};
}

// clang-format off
constexpr std::array kKeys = {
    C("Escape", 1, 27, 27),   C("1", 2, '1', '!'),        C("2", 3, '2', '@'),
    C("3", 4, '3', '#'),      C("4", 5, '4', '$'),        C("5", 6, '5', '%'),
    C("6", 7, '6', '^'),      C("7", 8, '7', '&'),        C("8", 9, '8', '*'),
    C("9", 10, '9', '('),     C("0", 11, '0', ')'),       C("Minus", 12, '-', '_'),
    C("Equals", 13, '=', '+'), C("Backspace", 14, 8, 8),  C("Tab", 15, 9, 9),
    L("Q", 16, 'q'),          L("W", 17, 'w'),            L("E", 18, 'e'),
    L("R", 19, 'r'),          L("T", 20, 't'),            L("Y", 21, 'y'),
    L("U", 22, 'u'),          L("I", 23, 'i'),            L("O", 24, 'o'),
    L("P", 25, 'p'),          C("LeftBracket", 26, '[', '{'), C("RightBracket", 27, ']', '}'),
    C("Enter", 28, 13, 13),   X("LCtrl", 29),             L("A", 30, 'a'),
    L("S", 31, 's'),          L("D", 32, 'd'),            L("F", 33, 'f'),
    L("G", 34, 'g'),          L("H", 35, 'h'),            L("J", 36, 'j'),
    L("K", 37, 'k'),          L("L", 38, 'l'),            C("Semicolon", 39, ';', ':'),
    C("Apostrophe", 40, '\'', '"'), C("Grave", 41, '`', '~'), X("LShift", 42),
    C("Backslash", 43, '\\', '|'), L("Z", 44, 'z'),       L("X", 45, 'x'),
    L("C", 46, 'c'),          L("V", 47, 'v'),            L("B", 48, 'b'),
    L("N", 49, 'n'),          L("M", 50, 'm'),            C("Comma", 51, ',', '<'),
    C("Period", 52, '.', '>'), C("Slash", 53, '/', '?'),  X("RShift", 54),
    C("KPMultiply", 55, '*', '*'), X("LAlt", 56),         C("Space", 57, ' ', ' '),
    X("CapsLock", 58),        X("F1", 59),                X("F2", 60),
    X("F3", 61),              X("F4", 62),                X("F5", 63),
    X("F6", 64),              X("F7", 65),                X("F8", 66),
    X("F9", 67),              X("F10", 68),               X("NumLock", 69),
    X("ScrollLock", 70),      X("KP7", 71),               X("KP8", 72),
    X("KP9", 73),             C("KPMinus", 74, '-', '-'), X("KP4", 75),
    X("KP5", 76),             X("KP6", 77),               C("KPPlus", 78, '+', '+'),
    X("KP1", 79),             X("KP2", 80),               X("KP3", 81),
    X("KP0", 82),             X("KPPeriod", 83),          X("F11", 87),
    X("F12", 88),             PcKey{"KPEnter", 28, true, 13, 13, false}, E("RCtrl", 29),
    PcKey{"KPDivide", 53, true, '/', '/', false}, E("RAlt", 56), E("Home", 71),
    E("Up", 72),              E("PageUp", 73),            E("Left", 75),
    E("Right", 77),           E("End", 79),               E("Down", 80),
    E("PageDown", 81),        E("Insert", 82),            E("Delete", 83),
};
// clang-format on

}  // namespace

std::span<const PcKey> pcKeys() {
  return kKeys;
}

const PcKey* findPcKey(std::string_view name) {
  // A linear search in table order.
  for (const PcKey& k : kKeys)
    if (sameIgnoringAsciiCase(k.name, name)) return &k;
  return nullptr;
}

}  // namespace zx::platform
