// The contact sheet: every picture of a data directory drawn the way the game draws it.
#pragma once

#include <filesystem>
#include <string>

#include "vcx_io.h"

namespace zx::vcx {

// Writes one RGBA PNG showing each known picture of `dataDir` at the steps the game uses,
// oriented as on the screen, each labelled with its name and step. `scale` enlarges the whole
// sheet (1 = one sheet pixel per screen pixel); a non-empty `filter` keeps only the files whose
// name contains it. Missing files are left out with a note on the error stream.
bool writeSheet(const std::filesystem::path& dataDir, const std::filesystem::path& out, int scale,
                const std::string& filter, Error& error);

}  // namespace zx::vcx
