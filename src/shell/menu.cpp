// STUB: replaced by the menu work.
#include "shell/menu.h"

namespace zx {
int16_t ShowMenu(Game&, std::string_view) { return 0; }
void ShowLossMessage(Sortie&) {}
}  // namespace zx
