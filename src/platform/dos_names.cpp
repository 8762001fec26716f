#include "platform/dos_names.h"

#include <filesystem>
#include <system_error>

namespace zx::platform {

namespace {
char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

std::optional<std::string> findIgnoringAsciiCase(std::string_view path) {
  namespace fs = std::filesystem;
  const size_t slash = path.find_last_of('/');
  const std::string dir =
      slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash + 1));
  const std::string_view wanted = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (wanted.empty()) return std::nullopt;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!sameIgnoringAsciiCase(name, wanted)) continue;
    std::error_code typeEc;
    if (it->is_directory(typeEc)) continue;
    if (!best || name < *best) best = name;
  }
  if (!best) return std::nullopt;
  return slash == std::string_view::npos ? *best : dir + *best;
}

}  // namespace zx::platform
