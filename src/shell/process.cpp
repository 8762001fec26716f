#include "shell/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "platform/output_rescue.h"

namespace zx {

namespace {
// A request to end that comes this long after the first one, or a third one, is insistent: the
// program ends at once instead of finishing its orderly end.
constexpr int64_t kJoinWindowNs = 3'000'000'000;

// The state a signal handler may touch: the number of the signal that began the end, when, and
// how many requests to end have come.
std::atomic<int>& signalFlag() {
  static std::atomic<int> signal{0};
  return signal;
}
std::atomic<int64_t>& firstSignalNs() {
  static std::atomic<int64_t> ns{0};
  return ns;
}
std::atomic<int>& requestCount() {
  static std::atomic<int> count{0};
  return count;
}

int64_t monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Async-signal-safe writing of a message and a number to standard error.
void say(const char* text) {
  platform::sayFromSignalHandler(2, text);
}
void sayNumber(int n) {
  char digits[12];
  int at = sizeof digits - 1;
  digits[at] = '\0';
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && at > 0);
  say(digits + at);
}

extern "C" void onSignal(int sig) {
  const int64_t now = monotonicNs();
  const int request = requestCount().fetch_add(1) + 1;
  int first = 0;
  if (signalFlag().compare_exchange_strong(first, sig)) {
    firstSignalNs().store(now);
    return;
  }
  // A second request soon after the first, of whatever kind (timeout sends its signal to the
  // program and to its process group; a user may press Ctrl+C after a kill), joins the orderly
  // end already begun.
  if (request == 2 && now - firstSignalNs().load() < kJoinWindowNs) return;
  // Asked again: end at once, with what is complete put in place.
  say("zephraxon: ended at once by signal ");
  sayNumber(sig);
  say(", asked again while ending\n");
  platform::rescueOutputs(2);
  _exit(128 + sig);
}

// The signals whose default is to end the process and that the program does not handle itself:
// faults, aborts (an uncaught exception), and the signals nobody is expected to send it.
constexpr int kLastResortSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT, SIGTRAP,
                                      SIGSYS,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM,
                                      SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR,  SIGIO};

// The actions the signals had before (the default, or a sanitizer's report), taken again once
// the outputs are rescued.
struct sigaction* previousActions() {
  static struct sigaction actions[NSIG];
  return actions;
}

// The last resort: the outputs written as the run went are put in place, every other temporary
// file is removed, then the signal does what it would have done (the process ends with the
// signal's own status, with a core dump where it makes one).
extern "C" void onFatalSignal(int sig, siginfo_t* info, void*) {
  say("zephraxon: ended by signal ");
  sayNumber(sig);
  say("\n");
  platform::rescueOutputs(2);
  sigaction(sig, &previousActions()[sig], nullptr);
  // A fault comes back when the instruction runs again, now to the earlier action, with its own
  // address; a signal that was sent is sent again.
  const bool fault = info && info->si_code > 0 &&
                     (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL);
  if (!fault) raise(sig);
}

// A stack of its own for the last resort, so that a stack overflow is handled too. The web
// page's process has no such stacks (Emscripten has no sigaltstack), and no signals come to it.
void useSignalStack() {
#ifndef __EMSCRIPTEN__
  static char stack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = stack;
  ss.ss_size = sizeof stack;
  sigaltstack(&ss, nullptr);
#endif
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

  useSignalStack();
  struct sigaction last {};
  last.sa_sigaction = onFatalSignal;
  last.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigfillset(&last.sa_mask);
  for (int sig : kLastResortSignals) {
    // A signal the program was started with ignored (SIGQUIT for a job the shell put in the
    // background) stays ignored.
    if (sigaction(sig, nullptr, &previousActions()[sig]) != 0 ||
        previousActions()[sig].sa_handler == SIG_IGN)
      continue;
    sigaction(sig, &last, nullptr);
  }
}

const std::atomic<int>& pendingSignal() {
  return signalFlag();
}

}  // namespace zx
