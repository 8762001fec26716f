// Where the game's data files are found. The program never changes its directory: the machine
// opens the game's files from the directory found here, and every path on the command line
// means what it says from the directory the program was started in.
#pragma once

#include <string>

#include "platform/files.h"

namespace zx {

struct CommandLine;

// Sets cl.dataDir to the data directory: --data DIR, else the directory the program was started
// in when it holds the game's data (left empty), else the installed data: first the data
// directory of the installation the program is in, reached from the program's own directory
// (../share/zephraxon, or ../share/games/zephraxon in the games layout; an installation moved to
// another prefix finds its own), then the one of the prefix compiled in. With none of them it
// stays empty and the game itself reports what is missing.
// False (with a message) when DIR can't be used. cl.dataLookedIn says where it looked.
bool findDataDirectory(CommandLine& cl);

// The note on standard error that goes with the game's own "Cannot find a file": which file,
// where it was looked for, and that --data DIR chooses the data directory.
std::string missingFileNote(const platform::FailedOpen& failed, const CommandLine& cl);

}  // namespace zx
