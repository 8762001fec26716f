// What every fuzz target of a data reader needs: a machine on a headless host, the program's
// globals and a game-loop record with its frame buffer, in a scratch directory where the input
// is written as the data file the reader opens.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/sortie.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace zx::fuzz {

// Removes `dir` when this process ends, however it ends: an exit, a crash or a timeout that
// libFuzzer reports and ends with _Exit, a signal, even SIGKILL. A watcher process waits for the
// end of a pipe whose only writer is this process (the kernel closes it at the end), then removes
// the directory. The watcher leaves the terminal's process group and ignores the signals that end
// a fuzzing run, so a Ctrl+C reaches the fuzzer and not the watcher; after the fork it makes only
// async-signal-safe calls (the fuzzer has threads of its own).
inline void removeWhenProcessEnds(const std::string& dir) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    setpgid(0, 0);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(sig, SIG_IGN);
    close(fds[1]);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    char byte = 0;
    ssize_t n = 0;
    do {
      n = read(fds[0], &byte, 1);
    } while (n > 0 || (n < 0 && errno == EINTR));
    execl("/bin/rm", "rm", "-rf", "--", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);  // the write end stays open (closed on exec) for as long as this process runs
}

// The scratch directory of this fuzzing process (in TMPDIR, else /tmp), made once and then only
// read; it is removed when the process ends.
inline const std::string& scratchDir() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zx_fuzz_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    removeWhenProcessEnds(pattern);
    return pattern;
  }();
  return dir;
}

// Writes `size` bytes as the file `name` in the scratch directory, where the rig's machine
// opens its files.
inline void writeInput(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen((scratchDir() + "/" + name).c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

struct Rig {
  Rig() : host(host::Script{}, 0), machine(host, options()), game(machine), so(game) {
    machine.files().setDirectory(scratchDir());
    frame.assign(65536, 0);
    so.frameBuffer = frame.data();
  }
  static platform::MachineOptions options() {
    platform::MachineOptions mo;
    mo.consoleMirror = nullptr;
    return mo;
  }

  // Runs `body`; a fatal error or a stop of the program is an accepted outcome of damaged data.
  template <class Body>
  void run(Body body) {
    try {
      body();
    } catch (const platform::ProgramEnd&) {
    }
  }

  host::HeadlessHost host;
  platform::Machine machine;
  Game game;
  Sortie so;
  std::vector<uint8_t> frame;
};

// Reads little-endian words from the front of the input, then hands over the rest.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint16_t word() {
    uint16_t v = 0;
    for (int k = 0; k < 2 && pos_ < size_; ++k)
      v = static_cast<uint16_t>(v | data_[pos_++] << (8 * k));
    return v;
  }
  const uint8_t* rest() const { return data_ + pos_; }
  size_t restSize() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace zx::fuzz
