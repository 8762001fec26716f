#include "shell/data_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos_names.h"
#include "shell/cli.h"

namespace zx {

namespace {
// The terrain is found as the game will open it, whatever the case of its name.
bool hasGameData(const std::string& dir) {
  const std::string terrain = dir + "/tt8.vcx";
  if (access(terrain.c_str(), R_OK) == 0) return true;
  const auto other = platform::findIgnoringAsciiCase(terrain);
  return other && access(other->c_str(), R_OK) == 0;
}

// The data an installation keeps beside its program: ZX_DATA_FROM_BINDIR from the program's
// directory, the way the build installs them (../share/zephraxon from <prefix>/bin/zephraxon,
// ../share/games/zephraxon from /usr/games/zephraxon). It lets an installation moved to another
// prefix (or staged with DESTDIR) find its own data, whatever prefix was compiled in. Empty
// when the program's path can't be read.
std::string dataBesideProgram() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return (exe.parent_path() / ZX_DATA_FROM_BINDIR).lexically_normal().string();
}

// 0 when the directory can be entered, else the reason as an errno value.
int unusableDirectory(const std::string& dir) {
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (access(dir.c_str(), X_OK) != 0) return errno;
  return 0;
}
}  // namespace

bool findDataDirectory(CommandLine& cl) {
  std::string dir = cl.dataDir;
  cl.dataLookedIn.clear();
  if (dir.empty()) {
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    cl.dataLookedIn.push_back(ec ? std::string(".") : start.string());
    if (hasGameData(".")) return true;
    const std::string beside = dataBesideProgram();
    if (!beside.empty()) cl.dataLookedIn.push_back(beside);
    if (beside != ZX_INSTALL_DATADIR) cl.dataLookedIn.push_back(ZX_INSTALL_DATADIR);
    if (!beside.empty() && hasGameData(beside)) {
      dir = beside;
    } else if (hasGameData(ZX_INSTALL_DATADIR)) {
      dir = ZX_INSTALL_DATADIR;
    }
  }
  if (dir.empty()) return true;
  if (const int why = unusableDirectory(dir); why != 0) {
    std::fprintf(stderr, "zephraxon: cannot use the data directory %s: %s\n", dir.c_str(),
                 std::strerror(why));
    return false;
  }
  cl.dataDir = dir;
  if (cl.dataLookedIn.empty() || cl.dataLookedIn.back() != dir) cl.dataLookedIn = {dir};
  return true;
}

std::string missingFileNote(const platform::FailedOpen& failed, const CommandLine& cl) {
  const std::string name = failed.name.empty() ? std::string("a data file") : failed.name;
  std::string note = "zephraxon: cannot open the data file " + name;
  // A data directory was given or found (the start directory, when it holds the data, is the
  // only place looked in): one file of it is missing. Else no place held the game's data.
  if (!cl.dataDir.empty() || cl.dataLookedIn.size() == 1) {
    const std::string where = cl.dataLookedIn.empty() ? cl.dataDir : cl.dataLookedIn.front();
    note += " in " + where;
    if (!failed.reason.empty()) note += " (" + failed.reason + ")";
  } else {
    note += ": no game data in the start directory " + cl.dataLookedIn.front();
    for (size_t i = 1; i < cl.dataLookedIn.size(); ++i) note += ", nor in " + cl.dataLookedIn[i];
  }
  return note + "; --data DIR chooses the data directory";
}

}  // namespace zx
