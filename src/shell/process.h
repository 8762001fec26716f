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
// at its next pump, through its exit chain, with every output complete). A second one of any of
// them within three seconds joins that end; a third, or one later than that, ends the program at
// once, its outputs written as it went (the trace, the recording) put in place and said.
//
// The signals the program does not handle (SIGSEGV, SIGABRT from an uncaught exception, SIGBUS,
// SIGFPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM ...) get a last-resort handler: the trace and the
// recording are put in place as far as they were written, every other temporary file of an
// output is removed, and the signal then ends the process as it would have.
void installSignalHandlers();
// The number of the signal that arrived, 0 until one has.
const std::atomic<int>& pendingSignal();

}  // namespace zx
