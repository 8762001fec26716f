/*
 * Ends a run by throwing a ProgramEnd, so that objects on the stack are destroyed on the way to
 * its handler.
 */
#include "platform/program_end.h"

#include <cstdio>

namespace zx::platform {

void halt(int code) {
  throw ProgramEnd{code, {}, {}};
}

void runtimeError(uint16_t code, uint16_t segment, uint16_t offset) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(code),
                static_cast<unsigned>(segment), static_cast<unsigned>(offset));
  throw ProgramEnd{code, line, {}};
}

}  // namespace zx::platform
