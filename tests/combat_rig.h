// A small rig for unit tests of the combat routines: one headless PC, the globals and a game-loop
// record whose frame buffer is a plain 65,536-byte block, working in a temporary directory that
// holds the sprite files a test writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "shell/game.h"
#include "sortie/sortie.h"
#include "support/game_run.h"
#include "support/mini_data.h"

namespace zx::test {

class CombatRig {
 public:
  explicit CombatRig(const std::string& name)
      : host_(host::Script{}, 0),
        machine_(host_, platform::MachineOptions{.consoleMirror = nullptr}),
        game(machine_),
        so(game),
        frame(65536, 0),
        dir_(tempDir(name)),
        before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_);
    so.frameBuffer = frame.data();
  }
  ~CombatRig() { std::filesystem::current_path(before_); }
  CombatRig(const CombatRig&) = delete;
  CombatRig& operator=(const CombatRig&) = delete;

  // A sprite file of one colour in the working directory.
  void sprite(const std::string& name, uint16_t w, uint16_t h, uint8_t colour) {
    writeFile(dir_ + "/" + name, vcxFilled(w, h, colour));
  }
  void spriteBytes(const std::string& name, uint16_t w, uint16_t h,
                   const std::vector<uint8_t>& pixels) {
    writeFile(dir_ + "/" + name, vcxBytes(w, h, pixels));
  }
  // How many bytes of the whole 65,536-byte frame hold `colour`.
  long count(uint8_t colour) const { return std::count(frame.begin(), frame.end(), colour); }
  void clearFrame() { std::fill(frame.begin(), frame.end(), 0); }

  platform::Machine& machine() { return machine_; }

 private:
  host::HeadlessHost host_;
  platform::Machine machine_;

 public:
  Game game;
  Sortie so;
  std::vector<uint8_t> frame;

 private:
  std::string dir_;
  std::filesystem::path before_;
};

}  // namespace zx::test
