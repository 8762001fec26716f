#include "shell/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace zx {

namespace {
// The state a signal handler may touch: the number of the signal that arrived, and when.
std::atomic<int>& signalFlag() {
  static std::atomic<int> signal{0};
  return signal;
}
std::atomic<int64_t>& firstSignalNs() {
  static std::atomic<int64_t> ns{0};
  return ns;
}

int64_t monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

extern "C" void onSignal(int sig) {
  const int64_t now = monotonicNs();
  int first = 0;
  if (signalFlag().compare_exchange_strong(first, sig)) {
    firstSignalNs().store(now);
    return;
  }
  // The same signal again within a second is the same request (timeout sends it to the
  // program and to its process group): the end goes on.
  if (first == sig && now - firstSignalNs().load() < 1'000'000'000) return;
  // Another signal while the program is ending: end at once.
  std::_Exit(128 + sig);
}
}  // namespace

void prepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

const std::atomic<int>& pendingSignal() {
  return signalFlag();
}

}  // namespace zx
