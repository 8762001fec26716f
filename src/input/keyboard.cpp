#include "input/keyboard.h"

#include <array>

#include "platform/machine.h"

namespace zx {

namespace {

// Nine pairs of scan codes, one per direction d = 1..9 (the digit printed on the keypad key):
// [d][1] a letter key of the 3 x 3 block Q W E / A S D / Z X C, [d][2] the keypad key.
constexpr std::array<std::array<uint8_t, 3>, 10> directionScanPairs = {{
    {0, 0, 0},
    {0, 44, 79},  // 1: Z, keypad 1 (End)
    {0, 45, 80},  // 2: X, keypad 2 (Down)
    {0, 46, 81},  // 3: C, keypad 3 (PgDn)
    {0, 30, 75},  // 4: A, keypad 4 (Left)
    {0, 31, 76},  // 5: S, keypad 5
    {0, 32, 77},  // 6: D, keypad 6 (Right)
    {0, 16, 71},  // 7: Q, keypad 7 (Home)
    {0, 17, 72},  // 8: W, keypad 8 (Up)
    {0, 18, 73},  // 9: E, keypad 9 (PgUp)
}};

// Scan code of the first key of each key row r = 1..5: Q, A, Z, the 1 key, F1. Position p of
// row r has the code keyRowFirstScan[r] + p.
constexpr std::array<uint8_t, 6> keyRowFirstScan = {0, 16, 30, 44, 2, 59};

// The characters of rows 1 to 4; row 5 (F1 to F10) reports its scan codes instead.
constexpr std::array<std::array<char, 10>, 5> keyRowLetters = {{
    {},
    {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P'},
    {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', ';'},
    {'Z', 'X', 'C', 'V', 'B', 'N', 'M', ',', '.', '/'},
    {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'},
}};

constexpr uint8_t kRelease = 128;  // a release code is the press code + 128
constexpr uint8_t kNoCharacter = 1;

// A key with a flag of its own: its press code, the flag, and what a press leaves in lastKey.
struct SingleKey {
  uint8_t code;
  uint8_t KeyStateTable::*flag;
  uint8_t character;
};

constexpr std::array<SingleKey, 10> kSingleKeys = {{
    {57, &KeyStateTable::spaceKey, 32},
    {12, &KeyStateTable::minusKey, 45},  // - on the main keyboard
    {74, &KeyStateTable::minusKey, 45},  // keypad -
    {13, &KeyStateTable::plusKey, 43},   // = on the main keyboard
    {78, &KeyStateTable::plusKey, 43},   // keypad +
    {14, &KeyStateTable::backspaceKey, 8},
    {28, &KeyStateTable::enterKey, 13},
    {1, &KeyStateTable::escapeKey, kNoCharacter},
    {42, &KeyStateTable::leftShift, kNoCharacter},
    {54, &KeyStateTable::rightShift, kNoCharacter},
}};

}  // namespace

KeyboardService::~KeyboardService() {
  // The machine may outlive this service: never leave its vector pointing here.
  if (!handlerRemoved_) machine_.keyboard().setVector(previousKeyboardVector_);
}

void KeyboardService::startUp() {
  KeyStateTable& k = keys_;
  k.spaceKey = k.escapeKey = k.enterKey = k.backspaceKey = 0;
  k.leftShift = k.rightShift = k.plusKey = k.minusKey = 0;
  machine_.joinExitChain([this, alive = std::weak_ptr<int>(lifetime_)] {
    if (!alive.expired()) remove();
  });
  handlerRemoved_ = 1;
  for (auto& row : k.keyGrid) row.fill(0);
  for (auto& pair : k.directionKeys) pair.fill(0);
  install();
  machine_.keyboard().reset();
}

void KeyboardService::install() {
  if (handlerRemoved_) {
    previousKeyboardVector_ = machine_.keyboard().vector();
    machine_.keyboard().setVector([this](uint8_t code) { handleByte(code); });
    handlerRemoved_ = 0;
    // The releases that came while the handler was removed: without them a key let go during a
    // wait (the help key, a key held when the menu opened) would stay held for the whole flight.
    machine_.keyboard().deliverMissedReleases();
  }
  machine_.setPointerCaptured(true);
}

void KeyboardService::restoreInstalled(bool installed) {
  if (installed && handlerRemoved_) {
    previousKeyboardVector_ = machine_.keyboard().vector();
    machine_.keyboard().setVector([this](uint8_t code) { handleByte(code); });
    handlerRemoved_ = 0;
  } else if (!installed && !handlerRemoved_) {
    machine_.keyboard().setVector(previousKeyboardVector_);
    handlerRemoved_ = 1;
  }
}

void KeyboardService::remove() {
  if (!handlerRemoved_) machine_.keyboard().setVector(previousKeyboardVector_);
  handlerRemoved_ = 1;
  machine_.setPointerCaptured(false);
}

bool KeyboardService::keyEventPending() const {
  const KeyStateTable& k = keys_;
  return k.lastKey != kNoCharacter || k.spaceKey || k.enterKey || k.escapeKey || k.backspaceKey;
}

void KeyboardService::handleByte(uint8_t code) {
  KeyStateTable& k = keys_;
  k.lastKey = kNoCharacter;
  // Direction pairs first, letter keys then keypad keys.
  for (size_t which = 1; which <= 2; ++which) {
    for (size_t d = 1; d <= 9; ++d) {
      const uint8_t s = directionScanPairs[d][which];
      if (code == s) {
        k.directionKeys[d][which] = 1;
        k.lastKey = code;
      } else if (code == static_cast<uint8_t>(s + kRelease)) {
        k.directionKeys[d][which] = 0;
      }
    }
  }
  // Key rows second, so a letter that is also a direction key leaves the letter in lastKey.
  for (size_t r = 1; r <= 5; ++r) {
    for (size_t p = 0; p <= 9; ++p) {
      const uint8_t s = static_cast<uint8_t>(keyRowFirstScan[r] + p);
      if (code == s) {
        k.keyGrid[r][p] = 1;
        k.lastKey = r <= 4 ? static_cast<uint8_t>(keyRowLetters[r][p]) : s;
      } else if (code == static_cast<uint8_t>(s + kRelease)) {
        k.keyGrid[r][p] = 0;
      }
    }
  }
  for (const SingleKey& key : kSingleKeys) {
    if (code == key.code) {
      k.*key.flag = 1;
      k.lastKey = key.character;
    } else if (code == static_cast<uint8_t>(key.code + kRelease)) {
      k.*key.flag = 0;
    }
  }
  // The acknowledgement to the keyboard and the end of interrupt belong to the port: the machine
  // delivers the next byte only after this one has been handled.
}

}  // namespace zx
