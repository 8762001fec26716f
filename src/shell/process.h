// What the program asks of its process: standard streams that stay its own, and the signals
// that end it.
#pragma once

#include <atomic>

namespace zx {

// A closed standard stream is opened on /dev/null, so that no file the program opens later takes
// its number and receives the console or the messages; a closed pipe becomes a failed write,
// never the end of the program.
void prepareProcess();

// SIGINT, SIGTERM and SIGHUP set the flag pendingSignal() returns (the machine ends the program
// at its next pump); the same signal again within a second is the same request, another one
// while the program is ending ends it at once.
void installSignalHandlers();
// The number of the signal that arrived, 0 until one has.
const std::atomic<int>& pendingSignal();

}  // namespace zx
