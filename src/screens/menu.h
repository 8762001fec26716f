// The menu screen and the loss messages.
#pragma once

#include <cstdint>
#include <string_view>

namespace zx {

struct Game;
struct LossCauses;

// Shows the menu with `line` as the loss line (drawn only while the helicopter is lost) and waits
// for a choice; 1 when the player chose Quit, 0 otherwise.
int16_t ShowMenu(Game& game, std::string_view line);
// After a loss: names the cause, shows the menu and clears the causes.
void ShowLossMessage(Game& game, LossCauses& lostTo);

}  // namespace zx
