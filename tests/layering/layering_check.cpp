// The layering test: reads every source file under the directory given and fails when a file
// includes a folder above its own layer (each include found as the compiler finds it, so
// "../game/game.h" counts as game/), a file outside the directory, when a folder has no place in
// the stack, or when the folders include one another in a circle. The stack, bottom first, with
// what each folder may include besides itself, is the table below.
//
//   zx_layering_check SRC_DIR
//
// Exit code 0 when the tree keeps its layers, 1 with one line per fault otherwise.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  std::string_view folder;              // relative to src/; "" is the top (main.cpp)
  std::vector<std::string_view> below;  // the folders it may include
};

// Bottom first. A folder may include only folders listed before it.
const std::vector<Layer>& stack() {
  static const std::vector<Layer> layers = {
      {"platform", {}},
      {"host", {"platform"}},
      {"host/headless", {"host", "platform"}},
      {"host/input", {"host", "platform"}},
      {"host/window", {"host", "platform"}},
      {"host/sdl", {"host/input", "host/window", "host", "platform"}},
      {"host/web", {"host/input", "host", "platform"}},
      {"input", {"platform"}},
      {"game", {"input", "platform"}},
      {"video", {"game", "input", "platform"}},
      {"objects", {"video", "game", "input", "platform"}},
      {"screens", {"objects", "video", "game", "input", "platform"}},
      {"sortie", {"screens", "objects", "video", "game", "input", "platform"}},
      {"shell",
       {"sortie", "screens", "objects", "video", "game", "input", "host/window", "host/headless",
        "host", "platform"}},
      {"",
       {"shell", "sortie", "screens", "objects", "video", "game", "input", "host/sdl", "host/web",
        "host/window", "host/headless", "host", "platform"}},
  };
  return layers;
}

std::string folderOf(const fs::path& relative) {
  return relative.parent_path().generic_string();
}

struct Include {
  std::string name;  // as written between the quotes or the angle brackets
  bool quoted = false;
};

// The includes of a file, in order: `#include "x"` and `#include <x>`, blanks allowed around
// the '#'.
std::vector<Include> includesOf(const fs::path& file) {
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  auto skipBlanks = [](std::string_view& l) {
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
  };
  while (std::getline(in, line)) {
    std::string_view l(line);
    skipBlanks(l);
    if (!l.starts_with('#')) continue;
    l.remove_prefix(1);
    skipBlanks(l);
    if (!l.starts_with("include")) continue;
    l.remove_prefix(7);
    skipBlanks(l);
    if (l.empty() || (l.front() != '"' && l.front() != '<')) continue;
    const bool quoted = l.front() == '"';
    const size_t close = l.find(quoted ? '"' : '>', 1);
    if (close == std::string_view::npos) continue;
    out.push_back({std::string(l.substr(1, close - 1)), quoted});
  }
  return out;
}

// The file an include names, found as the compiler finds it: a quoted name first in the
// including file's own directory, then (quoted or not) in src/, the one include directory of
// the program's libraries. Empty when it is neither (a system, generated or library header).
fs::path resolve(const fs::path& src, const fs::path& including, const Include& inc) {
  std::error_code ec;
  if (inc.quoted) {
    const fs::path beside = including.parent_path() / inc.name;
    if (fs::is_regular_file(beside, ec)) return fs::weakly_canonical(beside, ec);
  }
  const fs::path fromSrc = src / inc.name;
  if (fs::is_regular_file(fromSrc, ec)) return fs::weakly_canonical(fromSrc, ec);
  return {};
}

std::string shown(std::string_view folder) {
  return folder.empty() ? std::string("the top (main.cpp)") : std::string(folder) + "/";
}

// Folders on a circle of the folder graph, as "a/ -> b/ -> a/" lines.
void findCircles(const std::map<std::string, std::set<std::string>>& edges,
                 std::vector<std::string>& faults) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  auto visit = [&](auto&& self, const std::string& f) -> void {
    state[f] = 1;
    path.push_back(f);
    if (auto it = edges.find(f); it != edges.end()) {
      for (const std::string& to : it->second) {
        if (state[to] == 1) {
          std::string circle;
          for (auto p = std::find(path.begin(), path.end(), to); p != path.end(); ++p)
            circle += shown(*p) + " -> ";
          faults.push_back("folders include one another in a circle: " + circle + shown(to));
        } else if (state[to] == 0) {
          self(self, to);
        }
      }
    }
    path.pop_back();
    state[f] = 2;
  };
  for (const auto& [f, to] : edges)
    if (state[f] == 0) visit(visit, f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SRC_DIR\n", argv[0]);
    return 2;
  }
  const fs::path src = argv[1];
  std::error_code ec;
  const fs::path canonicalSrc = fs::weakly_canonical(src, ec);
  std::vector<std::string> faults;

  // The stack itself: every folder a layer stands on lies below it.
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < stack().size(); ++i) {
    for (std::string_view b : stack()[i].below)
      if (!rank.contains(std::string(b)))
        faults.push_back(shown(stack()[i].folder) + " stands on " + shown(b) +
                         ", which is not below it");
    rank[std::string(stack()[i].folder)] = i;
  }

  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  std::map<std::string, std::set<std::string>> edges;
  for (const fs::path& file : files) {
    const fs::path relative = file.lexically_relative(src);
    const std::string from = folderOf(relative);
    const auto own = rank.find(from);
    if (own == rank.end()) {
      faults.push_back(relative.generic_string() + ": the folder " + shown(from) +
                       " has no place in the layers (add it to tests/layering/)");
      continue;
    }
    const Layer& layer = stack()[own->second];
    for (const Include& inc : includesOf(file)) {
      const fs::path found = resolve(src, file, inc);
      if (found.empty()) continue;  // a system, generated or library header
      const std::string written = inc.quoted ? "\"" + inc.name + "\"" : "<" + inc.name + ">";
      const fs::path inSrc = found.lexically_relative(canonicalSrc);
      if (inSrc.empty() || *inSrc.begin() == "..") {
        faults.push_back(relative.generic_string() + " includes " + written + ", " +
                         found.generic_string() + ", which is outside src/");
        continue;
      }
      const std::string to = folderOf(inSrc);
      if (to == from) continue;
      edges[from].insert(to);
      const bool allowed =
          std::find(layer.below.begin(), layer.below.end(), to) != layer.below.end();
      if (!allowed)
        faults.push_back(relative.generic_string() + " includes " + written + " (" +
                         inSrc.generic_string() + "): " + shown(from) +
                         " may include only what lies below it");
    }
  }
  findCircles(edges, faults);

  for (const std::string& f : faults) std::printf("%s\n", f.c_str());
  if (faults.empty()) std::printf("%zu files keep the %zu layers\n", files.size(), stack().size());
  return faults.empty() ? 0 : 1;
}
