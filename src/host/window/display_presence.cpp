#include "host/window/display_presence.h"

#include <algorithm>
#include <cctype>

#include "platform/text_lines.h"

namespace zx::host {

namespace {
bool set(const char* v) {
  return v != nullptr && *v != '\0';
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool hasDisplay(const char* display, const char* waylandDisplay, const char* videoDriver) {
  return set(display) || set(waylandDisplay) || set(videoDriver);
}

bool driverShowsWindow(std::string_view driver, const char* videoDriver) {
  if (set(videoDriver)) return true;
  return !sameName(driver, "offscreen") && !sameName(driver, "dummy");
}

std::string unreachableDisplay(const char* display, const char* waylandDisplay) {
  const std::string x = set(display) ? "DISPLAY=" + platform::excerpt(display) : "";
  const std::string wayland =
      set(waylandDisplay) ? "WAYLAND_DISPLAY=" + platform::excerpt(waylandDisplay) : "";
  if (x.empty() && wayland.empty())
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (!x.empty() && !wayland.empty())
    return "no display (neither " + x + " nor " + wayland + " can be reached)";
  return "no display (" + x + wayland + " cannot be reached)";
}

}  // namespace zx::host
