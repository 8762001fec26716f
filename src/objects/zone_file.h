// The zone file: the letter D and 20 ground-target records.
#pragma once

#include <string_view>

namespace zx {

struct Game;

// Reads the zone file into the target table; false (after a bell) when the name's extension is
// not ".zon" or ".ZON" or the first byte is not "D". A file that cannot be opened stops the
// program here.
bool LoadZoneFile(Game& game, std::string_view name);

}  // namespace zx
