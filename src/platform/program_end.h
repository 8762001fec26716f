// How the program ends: every kind of end (a halt, a fatal run-time error, the window's close
// button, a signal) unwinds to the program's entry as a ProgramEnd, where the exit chain runs.
#pragma once

#include <cstdint>
#include <string>

namespace zx::platform {

struct ProgramEnd {
  int code = 0;
  // Printed on the console after the exit chain ran (the run-time error line), or empty.
  std::string finalLine;
  // Said on standard error (for ends the program did not choose, e.g. a script that ran out).
  std::string reason;
};

// Ends the program with `code` after the exit chain.
[[noreturn]] void halt(int code);

// A fatal error: the exit chain runs, then "Runtime error NNN at SSSS:OOOO." is printed and the
// program ends with exit code `code`. `segment` and `offset` tell where: the service and the
// operation that failed.
[[noreturn]] void runtimeError(uint16_t code, uint16_t segment, uint16_t offset);

// Error numbers of the fatal errors.
constexpr uint16_t kErrDiskRead = 100;
constexpr uint16_t kErrFileNotOpen = 103;
constexpr uint16_t kErrFileNotOpenForInput = 104;
constexpr uint16_t kErrHeapOverflow = 203;

}  // namespace zx::platform
