/*
 * Decides from environment strings and a driver name whether a window can be seen, and words the
 * message for when it cannot. A null string and an empty one count alike as not set. Nothing is
 * kept between calls, and the strings all come from the caller.
 */
#include "host/window/display_presence.h"

#include <algorithm>

#include "platform/dos_names.h"
#include "platform/text_lines.h"

namespace zx::host {

namespace {
bool set(const char* v) {
  return v != nullptr && *v != '\0';
}

}  // namespace

bool hasDisplay(const char* display, const char* waylandDisplay, const char* videoDriver) {
  return set(display) || set(waylandDisplay) || set(videoDriver);
}

bool driverShowsWindow(std::string_view driver, const char* videoDriver) {
  if (set(videoDriver)) return true;
  return !platform::sameIgnoringAsciiCase(driver, "offscreen") &&
         !platform::sameIgnoringAsciiCase(driver, "dummy");
}

std::string unreachableDisplay(const char* display, const char* waylandDisplay) {
  const std::string x = set(display) ? "DISPLAY=" + platform::excerpt(display) : "";
  const std::string wayland =
      set(waylandDisplay) ? "WAYLAND_DISPLAY=" + platform::excerpt(waylandDisplay) : "";
  if (x.empty() && wayland.empty())
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (!x.empty() && !wayland.empty())
    return "no display (neither " + x + " nor " + wayland + " can be reached)";
  // Just one of the two is non-empty here, so joining them names the one that is set.
  return "no display (" + x + wayland + " cannot be reached)";
}

}  // namespace zx::host
