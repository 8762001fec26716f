#include "host/window/display_presence.h"

namespace zx::host {

bool hasDisplay(const char* display, const char* waylandDisplay, const char* videoDriver) {
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  return set(display) || set(waylandDisplay) || set(videoDriver);
}

}  // namespace zx::host
