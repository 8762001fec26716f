// A game-loop record on a headless machine, for tests of one object routine (enemies, weapons,
// targets, hazards, sound effects): picture files are written into a fresh directory that the
// machine opens its files from, and the frame is a 65,536-byte buffer the routines draw into.
#pragma once

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "host/script.h"
#include "platform/machine.h"
#include "support/game_run.h"
#include "support/mini_data.h"

namespace zx::test {

// The rows and columns of the visible frame that hold one colour (empty: top < 0).
struct DrawnBox {
  int top = -1;
  int left = -1;
  int bottom = -1;
  int right = -1;
  bool empty() const { return top < 0; }
  int width() const { return empty() ? 0 : right - left + 1; }
  int height() const { return empty() ? 0 : bottom - top + 1; }
};

inline host::Script scriptFrom(std::string_view text) {
  host::Script script;
  std::string error;
  if (!host::parseScript(text, script, error)) throw std::runtime_error(error);
  return script;
}

inline platform::MachineOptions quietMachine() {
  platform::MachineOptions o;
  o.consoleMirror = nullptr;
  return o;
}

// A script that only answers waits for typed input, one event (such as "key P") per wait.
inline std::string onWaitScript(const std::vector<std::string>& answers) {
  std::string text;
  for (const auto& e : answers) text += "on-wait " + e + "\n";
  return text;
}

class ObjectRig {
 public:
  explicit ObjectRig(const std::string& name, std::string_view script = "")
      : dir_(tempDir(name)),
        host(scriptFrom(script), 0),
        machine(host, quietMachine()),
        game(machine),
        so(game),
        frame(65536, 0) {
    machine.files().setDirectory(dir_);
    so.frameBuffer = frame.data();
  }
  ObjectRig(const ObjectRig&) = delete;
  ObjectRig& operator=(const ObjectRig&) = delete;

  // Writes a picture filled with one colour.
  void picture(const std::string& name, uint16_t width, uint16_t height, uint8_t colour) {
    writeFile(dir_ + "/" + name, vcxFilled(width, height, colour));
  }
  // Writes a file of any content where the machine opens its files.
  void file(const std::string& name, const std::string& bytes) {
    writeFile(dir_ + "/" + name, bytes);
  }
  // Writes the whole small data set of the game (for runs of the game loop itself).
  void miniData(const MiniDataOptions& options = {}) { writeMiniData(dir_, options); }

  // A picture with the given pixels.
  void pictureBytes(const std::string& name, uint16_t width, uint16_t height,
                    const std::vector<uint8_t>& pixels) {
    writeFile(dir_ + "/" + name, vcxBytes(width, height, pixels));
  }
  // The same, named as the combat tests call them.
  void sprite(const std::string& name, uint16_t w, uint16_t h, uint8_t colour) {
    picture(name, w, h, colour);
  }
  void spriteBytes(const std::string& name, uint16_t w, uint16_t h,
                   const std::vector<uint8_t>& pixels) {
    pictureBytes(name, w, h, pixels);
  }
  // How many bytes of the whole 65,536-byte frame hold `colour`.
  long count(uint8_t colour) const { return std::count(frame.begin(), frame.end(), colour); }

  void clearFrame() { std::fill(frame.begin(), frame.end(), uint8_t{0}); }

  // Where `colour` shows on the visible frame.
  DrawnBox drawn(uint8_t colour) const {
    DrawnBox b;
    for (int offset = 0; offset < 64000; ++offset) {
      if (frame[static_cast<size_t>(offset)] != colour) continue;
      const int row = offset / 320, col = offset % 320;
      if (b.empty()) {
        b = {row, col, row, col};
      } else {
        b.top = std::min(b.top, row);
        b.bottom = std::max(b.bottom, row);
        b.left = std::min(b.left, col);
        b.right = std::max(b.right, col);
      }
    }
    return b;
  }

  // The helicopter's box, exclusive on every side.
  void heliBox(int top, int bottom, int left, int right) {
    so.helicopter.top = static_cast<uint16_t>(top);
    so.helicopter.bottom = static_cast<uint16_t>(bottom);
    so.helicopter.left = static_cast<uint16_t>(left);
    so.helicopter.right = static_cast<uint16_t>(right);
  }
  // A box that holds every point strictly inside 0 .. 65,535.
  void heliBoxEverywhere() { heliBox(0, 65535, 0, 65535); }

  void clearLoss() {
    game.heliLost = 0;
    so.lostTo.artillery = so.lostTo.flak = so.lostTo.missile = so.lostTo.collision = 0;
  }

 private:
  std::string dir_;

 public:
  host::HeadlessHost host;
  platform::Machine machine;
  Game game;
  Sortie so;
  std::vector<uint8_t> frame;
};

// One side of the strict hit test: a box around a point, or with one edge on the point.
struct EdgeCase {
  const char* name;
  int top, bottom, left, right;  // added to the point's row or column
  bool hit;
};

inline constexpr EdgeCase kEdgeCases[] = {
    {"strictly inside", -1, 1, -1, 1, true},     {"on the top edge", 0, 1, -1, 1, false},
    {"on the bottom edge", -1, 0, -1, 1, false}, {"on the left edge", -1, 1, 0, 1, false},
    {"on the right edge", -1, 1, -1, 0, false},
};

}  // namespace zx::test
