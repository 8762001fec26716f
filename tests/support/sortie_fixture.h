// A game loop record ready for unit tests: a machine on a headless host, the globals, a Sortie
// with its frame buffer, and the current directory set to a data directory for the test's life.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "shell/game.h"
#include "sortie/sortie.h"
#include "support/mini_data.h"

namespace zx::test {

class SortieFixture {
 public:
  explicit SortieFixture(const std::string& dir, host::Script script = {})
      : previous_(std::filesystem::current_path()), host_(std::move(script), 30) {
    std::filesystem::current_path(dir);
    platform::MachineOptions mo;
    mo.consoleMirror = nullptr;
    machine = std::make_unique<platform::Machine>(host_, mo);
    game = std::make_unique<Game>(*machine);
    so = std::make_unique<Sortie>(*game);
    frame.assign(65536, 0);
    so->frameBuffer = frame.data();
  }
  ~SortieFixture() {
    so.reset();
    game.reset();
    machine.reset();
    std::filesystem::current_path(previous_);
  }

  std::filesystem::path previous_;
  host::HeadlessHost host_;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<Game> game;
  std::unique_ptr<Sortie> so;
  std::vector<uint8_t> frame;
};

}  // namespace zx::test
