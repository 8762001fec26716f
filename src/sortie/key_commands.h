// The in-game key commands, run once per frame while a key event is pending.
#pragma once

namespace zx {

struct Sortie;

void RunKeyCommands(Sortie& so);

}  // namespace zx
