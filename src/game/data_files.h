// Every file the game reads from its data directory, under the names it opens them by (found in
// any case of their letters, as DOS would).
#pragma once

#include <array>
#include <string_view>

namespace zx {

inline constexpr std::array<std::string_view, 37> kGameDataFiles = {
    "made.vcx",     "title1.vcx",   "HELP1.VCX",    "tt8.vcx",      "orbc62.vcx",   "cop1.vcx",
    "orbc66.vcx",   "orbc63.vcx",   "bul1.vcx",     "m1.vcx",       "b1.vcx",       "b2.vcx",
    "b3.vcx",       "b4.vcx",       "orb12ex1.vcx", "orb12ex2.vcx", "orb12ex3.vcx", "orb12ex4.vcx",
    "orb12ex5.vcx", "orb12cb1.vcx", "orb12cb2.vcx", "orblowup.vcx", "smoke1.vcx",   "smoke2.vcx",
    "smoke3.vcx",   "clouds.vcx",   "orb1.vcx",     "grnd2air.vcx", "ob5.vcx",      "orb13.vcx",
    "jet1.vcx",     "orb12.vcx",    "orb6.vcx",     "tank1.vcx",    "tt5.pal",      "tt8.zon",
    "read.me"};

}  // namespace zx
