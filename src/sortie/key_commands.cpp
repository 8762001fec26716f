// STUB: replaced by the key-command work.
#include "sortie/key_commands.h"

namespace zx {
void RunKeyCommands(Sortie&) {}
}  // namespace zx
